#include "Bench.h"
#include "engine/Module.h"
#include "engine/assets/Assets.h"
#include "engine/core/Logger.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "merge/GameManager.h"
#include "merge/Module.h"
#include "merge/orders/MergeOrdersView.h"

namespace {

using namespace engine;

/// The shipped merge game, whose frames are recorded as for a window, but never rasterised.
struct Kitchen {
    Kitchen() {
        The<Logger>().printing = false;
        RegisterTypes(The<TypeRegistry>());
        merge::RegisterTypes(The<TypeRegistry>());
        bench::MountContent();
        game = The<Assets>().Load<Template>("templates/merge/Game");
        canvas->Add<Canvas>();
        canvas->Add<CanvasScaler>();
        world.At(Phase::Present).Add(nullptr, [this] { drawCalls = The<Renderer>().Record().DrawCalls(); });
    }

    Engine world;
    Ref<Node> canvas = Node::CreateRect("Canvas");
    std::shared_ptr<Template> game;
    int drawCalls = 0;
};

void IdleMergeBoard(benchmark::State& state) {
    Kitchen kitchen;
    const Ref<merge::GameManager> game = kitchen.game->Create(kitchen.canvas)->Get<merge::GameManager>();
    kitchen.world.Step(bench::FrameTime);
    // Every cell is full, an order can be served, and the tutorial's mask and finger are up.
    game->ordersView->SetOrderDefinition(0, {{1, 2}});
    game->Grid()->RaiseGridChanged();
    for (int frame = 0; frame < 300; ++frame)
        kitchen.world.Step(bench::FrameTime);
    bench::MeasureFrames(state);
    state.counters["draw calls"] = kitchen.drawCalls;
    state.SetLabel("target: 250 us, 12 draw calls, no allocations");
}
BENCHMARK(IdleMergeBoard);

void OpenMergeForm(benchmark::State& state) {
    Kitchen kitchen;
    for (auto _ : state) {
        const Ref<Node> form = kitchen.game->Create(kitchen.canvas);
        kitchen.world.Step(bench::FrameTime);
        state.PauseTiming();
        DestroyNow(form);
        kitchen.world.Step(bench::FrameTime);
        state.ResumeTiming();
    }
    state.SetLabel("target: 16000 us");
}
BENCHMARK(OpenMergeForm);

/// Also reads the templates and decodes the atlases, as the first opening does. Where page faults are slow, the time
/// depends above all on whether the allocator has to get the memory for the pixels from the system.
void OpenMergeFormFirstTime(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto kitchen = std::make_unique<Kitchen>();
        kitchen->game.reset();
        The<Assets>().ReleaseUnused();
        state.ResumeTiming();
        The<Assets>().Load<Template>("templates/merge/Game")->Create(kitchen->canvas);
        kitchen->world.Step(bench::FrameTime);
        state.PauseTiming();
        kitchen.reset();
        state.ResumeTiming();
    }
    state.SetLabel("no target: the bundle is still to be loaded");
}
BENCHMARK(OpenMergeFormFirstTime);

}  // namespace
