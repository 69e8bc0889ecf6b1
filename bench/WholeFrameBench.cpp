// Whole frames as the player pays for them: our own CPU, the driver's and the swap on the main thread, and the software
// rasteriser's threads, which stand in for a phone's GPU and whose time measures the fill rate.
#include <ctime>

#include <GLES3/gl3.h>

#include "Bench.h"
#include "app/Modules.h"
#include "engine/assets/Assets.h"
#include "engine/core/Logger.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/window/Window.h"
#include "merge/GameManager.h"
#include "merge/board/MergeGridView.h"
#include "minigames/MiniGame.h"
#include "support/ChildProcess.h"

namespace {

using namespace engine;

double Seconds(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

/// A desktop of its own, with room for the largest phone.
void OpenDesktop() {
    static support::ChildProcess desktop(
        {"Xvfb", "-displayfd", "1", "-screen", "0", "1280x2500x24", "-nolisten", "tcp"});
    static const std::string display = ":" + desktop.ReadLine();
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
}

/// A window of the benchmark's size on a desktop of its own, drawn by the software driver, with the game's modules and
/// content.
struct Stage {
    explicit Stage(benchmark::State& state)
        : world(Environment{.headless = false,
                            .width = static_cast<int>(state.range(0)),
                            .height = static_cast<int>(state.range(1))}) {
        OpenDesktop();
        The<Logger>().printing = false;
        app::RegisterModules();
        bench::MountContent();
        window = std::make_shared<Window>();
        world.Provide<GlContext>(window);
        canvas->Add<Canvas>();
        canvas->Add<CanvasScaler>();
    }

    /// Each frame ends when the rasteriser has finished it, so that its cost falls in the frame.
    void Frame() {
        window->PumpEvents();
        world.Step(bench::FrameTime);
        window->Present();
        glFinish();
    }

    void Measure(benchmark::State& state) {
        for (int i = 0; i < 10; ++i)
            Frame();
        double main = 0;
        double all = 0;
        for (auto _ : state) {
            const double mainBefore = Seconds(CLOCK_THREAD_CPUTIME_ID);
            const double allBefore = Seconds(CLOCK_PROCESS_CPUTIME_ID);
            Frame();
            main += Seconds(CLOCK_THREAD_CPUTIME_ID) - mainBefore;
            all += Seconds(CLOCK_PROCESS_CPUTIME_ID) - allBefore;
        }
        const auto perFrame = [&](double seconds) {
            return benchmark::Counter(seconds * 1000, benchmark::Counter::kAvgIterations);
        };
        state.counters["main_ms"] = perFrame(main);
        state.counters["raster_ms"] = perFrame(all - main);
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }

    Engine world;
    std::shared_ptr<Window> window;
    Ref<Node> canvas = Node::CreateRect("Canvas");
};

/// A finger that sways over the screen from where it went down.
Vec2 Sway(Vec2 from) {
    const float swing = 1.5f + std::sin(static_cast<float>(The<Time>().Now()) * 6);
    return from + Vec2(40, -30) * swing;
}

void MergeDrag(benchmark::State& state) {
    Stage stage(state);
    const Ref<merge::GameManager> game =
        The<Assets>().Load<Template>("templates/merge/Game")->Create(stage.canvas)->Get<merge::GameManager>();
    for (int i = 0; i < 60; ++i)
        stage.Frame();
    const Vec2 grip = game->GridView()->TryGetCellRect({2, 4})->WorldCenter();
    The<Input>().PushTouch(0, TouchPhase::Began, grip);
    stage.world.At(Phase::Present).Add(nullptr, [&] { The<Input>().PushTouch(0, TouchPhase::Moved, Sway(grip)); });
    stage.Measure(state);
    state.SetLabel("target: half of 58 to 77 ms raster at 540x1200 and of 165 to 235 ms at 1080x2400; 60 fps");
}
BENCHMARK(MergeDrag)->Args({540, 1200})->Args({1080, 2400})->Unit(benchmark::kMillisecond)->UseRealTime();

/// Nothing moves but the tutorial's finger, which points at the pair to merge.
void MergeBoardAtRest(benchmark::State& state) {
    Stage stage(state);
    The<Assets>().Load<Template>("templates/merge/Game")->Create(stage.canvas);
    for (int i = 0; i < 60; ++i)
        stage.Frame();
    stage.Measure(state);
    state.SetLabel("target: a tenth of the CPU that a whole frame costs");
}
BENCHMARK(MergeBoardAtRest)->Args({540, 1200})->Args({1080, 2400})->Unit(benchmark::kMillisecond)->UseRealTime();

void FoodServing(benchmark::State& state) {
    Stage stage(state);
    const Ref<Node> view = The<Assets>().Load<Template>("templates/minigames/UIA10")->Create(stage.canvas);
    minigames::MiniGame& game = *view->Get<minigames::MiniGame>();
    stage.world.At(Phase::Present).Add(nullptr, [&] {
        if (game.IsEnded() || The<Time>().Frame() == 1)
            game.Init(2, nullptr, nullptr, nullptr);
    });
    stage.Measure(state);
    state.SetLabel("target: half the raster of today");
}
BENCHMARK(FoodServing)->Args({540, 1200})->Args({1080, 2400})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
