/*
 * Measures two ways of making scenery cheaper: a budget that spreads particle simulation over
 * frames, and the combining of many meshes into few draw calls. Both set out their nodes with
 * PlaceOf before a camera. The particle benchmark times the manager from inside, through a
 * stopwatch that it replaces, and the mesh benchmark records the draw calls before and after
 * combining.
 */
#include "Bench.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scenery/MeshRenderer.h"
#include "engine/scenery/ParticleSystem.h"
#include "widgets/effects/Combiners.h"
#include "widgets/effects/ParticleSimulationBudget.h"

namespace {

using namespace engine;
using namespace widgets::ParticleSimulationBudget;

/// A grid, 20 wide, in front of a camera at the origin.
Vec3 PlaceOf(int index) {
    // The row relies on integer division: index 45 is column 5 of row 2, so (-5, -10, 80) / 4 =
    // (-1.25, -2.5, 20).
    return Vec3(index % 20 - 10, index / 20 - 12, 80) / 4.0f;
}

/// The argument is the particles of a system: the larger number is more than the budget allows in a frame.
void BudgetedParticles(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Engine world;
    Node::Create("Camera")->Add<Camera>();
    std::vector<Ref<ParticleSystemController>> controllers;
    for (int i = 0; i < 500; ++i) {
        const Ref<Node> node = Node::Create("Sparks");
        node->SetPosition(PlaceOf(i));
        node->Add<ParticleRenderer>();
        const Ref<ParticleSystem> system = node->Add<ParticleSystem>();
        controllers.push_back(node->Add<ParticleSystemController>());
        system->maxParticles = static_cast<int>(state.range(0));
        system->rate = static_cast<float>(state.range(0));
        // Simulates one lifetime ahead, so that the timed frames start with systems already at
        // work, not empty ones.
        system->Simulate(system->lifetime);
    }
    ParticleSimulationBudgetManager::CreateInstanceIfNeeded();
    std::vector<Clock::time_point> looks;
    // Hands the manager the real time and keeps every reading, so the first and the last of a step
    // enclose its pass. The manager must exist by now, hence the call above.
    ParticleSimulationBudgetManager::Instance()->stopwatch = [&] { return looks.emplace_back(Clock::now()); };

    std::vector<double> spent;
    float longestWait = 0;
    for (auto _ : state) {
        looks.clear();
        world.Step(bench::FrameTime);
        // Relies on the manager having read the stopwatch at least once in this step, since an
        // empty list has no front or back.
        spent.push_back(std::chrono::duration<double, std::milli>(looks.back() - looks.front()).count());
        // What a system still has to catch up on after the step; the largest value over all
        // systems and frames is kept.
        for (const Ref<ParticleSystemController> controller : controllers)
            longestWait = std::max(longestWait, controller->RequiredSimulationTime());
    }
    std::ranges::sort(spent);
    // Of 120 sorted values this is number 60 counted from 0, the upper of the middle two.
    state.counters["median_pass_ms"] = spent[spent.size() / 2];
    // Seconds become frames: 0.05 s is 3.
    state.counters["longest_wait_frames"] = std::round(longestWait / bench::FrameTime);
    state.SetLabel("target: a pass of 2.5 ms and one step at most, and no system starves");
}
// The fixed 120 iterations cover two seconds of game time, the period in which a starved system
// would show.
BENCHMARK(BudgetedParticles)->Arg(10)->Arg(2000)->Iterations(120);

void CombinedMeshes(benchmark::State& state) {
    Engine world;
    Node::Create("Camera")->Add<Camera>();
    const Ref<Node> root = Node::Create("Scenery");
    const std::shared_ptr<Mesh> cube = Mesh::Create(MeshShape::Cube);
    for (int i = 0; i < 200; ++i) {
        const Ref<Node> node = Node::Create("Cube", root);
        node->SetPosition(PlaceOf(i));
        node->Add<MeshFilter>()->SetSharedMesh(cube);
        // The shaders alternate, 100 cubes each, and every cube has a material and a texture of
        // its own, though all share one mesh.
        const std::shared_ptr<Material> material = Material::Create(i % 2 ? shaders::Default : shaders::Grey);
        material->SetTexture(Material::MainTextureName, std::make_shared<Texture>(32, 32));
        node->Add<MeshRenderer>()->SetSharedMaterial(material);
    }
    // Has to be read before the two combining calls, which change the scene.
    state.counters["calls_before"] = The<Renderer>().Record().DrawCalls();
    widgets::CombineMeshAndMaterials::CombineTransformTexture(*root);
    widgets::CombineMeshAndMaterials::CombineTransformMesh(*root);
    // Recording within the frame makes its cost part of the measured time.
    world.At(Phase::Draw).Add(nullptr, [] { The<Renderer>().Record(); });
    bench::MeasureFrames(state);
    state.counters["calls"] = The<Renderer>().Record().DrawCalls();
    state.SetLabel("target: 2 calls for 200 meshes of two shaders");
}
BENCHMARK(CombinedMeshes);

}  // namespace
