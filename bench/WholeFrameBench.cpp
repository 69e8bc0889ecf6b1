// Whole frames as the player pays for them: our own CPU, the driver's and the swap on the main thread, and the software
// rasteriser's threads, which stand in for a phone's GPU and whose time measures the fill rate.
#include <chrono>
#include <ctime>
#include <functional>
#include <optional>

#include <GLES3/gl3.h>

#include "Bench.h"
#include "app/Application.h"
#include "app/Modules.h"
#include "engine/assets/Assets.h"
#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/window/MainLoop.h"
#include "engine/window/Window.h"
#include "host/base/GameEntry.h"
#include "host/script/LuaComponent.h"
#include "merge/GameManager.h"
#include "merge/board/MergeGridView.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

double Seconds(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

/// The one desktop of the process's windows.
const bench::Desktop& OpenDesktop() {
    static const bench::Desktop desktop;
    desktop.Host();
    return desktop;
}

/// A finger that sways over the screen from where it went down.
Vec2 Sway(Vec2 from) {
    const float swing = 1.5f + std::sin(static_cast<float>(The<Time>().Now()) * 6);
    return from + Vec2(40, -30) * swing;
}

/// What a screen cost while it was played, over a few seconds.
struct Played {
    double framesPerSecond = 0;
    double mainSeconds = 0;  ///< the main thread's CPU a frame: our own code, the driver's and the swap
    double allSeconds = 0;   ///< the whole process's CPU a frame, the rasteriser's threads with it
    double cores = 0;        ///< of the whole process
    double desktopCores = 0;
};

/// The whole game in a window of the benchmark's size, run and paced by its own main loop as the player's is, and
/// played from the home screen as the player plays it: `open` is the line that the screen's card runs when tapped.
/// Once the screen has settled, `grip` may tell where a finger goes down, to sway there until the end.
Played Play(benchmark::State& state, const std::string& open, const std::function<std::optional<Vec2>()>& grip = {}) {
    const bench::Desktop& desktop = OpenDesktop();
    static const bool prepared = (Window::PrepareProcess(), true);
    (void)prepared;
    // Before the game, which may still log and step as it ends.
    bool homeShown = false;
    constexpr std::chrono::seconds Settling(2);
    constexpr std::chrono::seconds Span(4);
    enum class Stage { Home, Settling, Playing } stage = Stage::Home;
    Clock::time_point until;
    std::optional<Vec2> finger;
    int frames = 0;
    double wallStart = 0;
    double mainStart = 0;
    double allStart = 0;
    double desktopStart = 0;
    Played played;
    const support::ScratchFolder data;
    bench::GiveConsent(data.Path());
    app::Application application(Environment{.contentFolder = CONTENT_FOLDER,
                                             .dataFolder = data.Path(),
                                             .headless = false,
                                             .width = static_cast<int>(state.range(0)),
                                             .height = static_cast<int>(state.range(1))});
    Engine& world = application.World();
    The<Logger>().printing = false;
    The<Logger>().onEntry.Add(
        nullptr, [&](const LogEntry& entry) { homeShown = homeShown || Contains(entry.message, "home screen shown"); });

    world.At(Phase::Present).Add(nullptr, [&] {
        switch (stage) {
            case Stage::Home:
                if (homeShown) {
                    host::GameEntry::Lua()->GetLuaState()->DoString(open, "bench");
                    stage = Stage::Settling;
                    until = Clock::now() + Settling;
                }
                break;
            case Stage::Settling:
                if (Clock::now() < until)
                    break;
                if (grip && (finger = grip()))
                    The<Input>().PushTouch(0, TouchPhase::Began, *finger);
                stage = Stage::Playing;
                until = Clock::now() + Span;
                wallStart = Seconds(CLOCK_MONOTONIC);
                mainStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
                allStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
                desktopStart = bench::CpuSeconds(desktop.Id());
                break;
            case Stage::Playing:
                ++frames;
                if (finger)
                    The<Input>().PushTouch(0, TouchPhase::Moved, Sway(*finger));
                if (Clock::now() < until)
                    break;
                const double wall = Seconds(CLOCK_MONOTONIC) - wallStart;
                const double all = Seconds(CLOCK_PROCESS_CPUTIME_ID) - allStart;
                played = {.framesPerSecond = frames / wall,
                          .mainSeconds = (Seconds(CLOCK_THREAD_CPUTIME_ID) - mainStart) / frames,
                          .allSeconds = all / frames,
                          .cores = all / wall,
                          .desktopCores = (bench::CpuSeconds(desktop.Id()) - desktopStart) / wall};
                world.Quit();
                break;
        }
    });
    RunMainLoop(0, "", application.TakeDriverLoading());
    if (played.framesPerSecond == 0)
        state.SkipWithError("The screen never opened");
    return played;
}

void Report(benchmark::State& state, const Played& played) {
    state.SetIterationTime(1 / played.framesPerSecond);
    state.counters = {{"fps", played.framesPerSecond},
                      {"main_ms", played.mainSeconds * 1000},
                      {"all_ms", played.allSeconds * 1000},
                      {"cores", played.cores},
                      {"desktop_cores", played.desktopCores}};
}

std::optional<Vec2> MergeBoardGrip() {
    const Ref<merge::GameManager> game = The<Scene>().FindFirst<merge::GameManager>();
    if (!game || !game->GridView())
        return std::nullopt;
    const Ref<Node> cell = game->GridView()->TryGetCellRect({2, 4});
    return cell ? std::optional(cell->WorldCenter()) : std::nullopt;
}

/// The merge game as the home screen's card opens it, with an item dragged to and fro.
void MergeDrag(benchmark::State& state) {
    for (auto _ : state)
        Report(state, Play(state, "QuickPlayUIForm.Open()", MergeBoardGrip));
    state.SetLabel("target: 60 fps");
}
BENCHMARK(MergeDrag)->Args({540, 1200})->Args({1080, 2400})->Iterations(1)->Repetitions(3)->UseManualTime();

/// Nothing moves but the tutorial's finger, which points at the pair to merge, and the cook.
void MergeBoardAtRest(benchmark::State& state) {
    for (auto _ : state)
        Report(state, Play(state, "QuickPlayUIForm.Open()"));
    state.SetLabel("target: 60 fps");
}
BENCHMARK(MergeBoardAtRest)->Args({540, 1200})->Args({1080, 2400})->Iterations(1)->Repetitions(3)->UseManualTime();

/// The food-serving game's form, as its card opens it, while the guests come.
void FoodServing(benchmark::State& state) {
    for (auto _ : state)
        Report(state, Play(state, R"(require("Game/MiniGame").Start("UIA10"))"));
    state.SetLabel("target: 60 fps");
}
BENCHMARK(FoodServing)->Args({540, 1200})->Args({1080, 2400})->Iterations(1)->Repetitions(3)->UseManualTime();

/// How fast the merge board could drag if nothing paced it: the board alone in a window, each frame ending when the
/// rasteriser has finished it. This is headroom, not what a player sees.
void MergeDragUnpaced(benchmark::State& state) {
    OpenDesktop();
    Engine world(Environment{
        .headless = false, .width = static_cast<int>(state.range(0)), .height = static_cast<int>(state.range(1))});
    The<Logger>().printing = false;
    app::RegisterModules();
    bench::MountContent();
    const auto window = std::make_shared<Window>();
    world.Provide<GlContext>(window);
    const Ref<Node> canvas = Node::CreateRect("Canvas");
    canvas->Add<Canvas>();
    canvas->Add<CanvasScaler>();
    const Ref<merge::GameManager> game =
        The<Assets>().Load<Template>("templates/merge/Game")->Create(canvas)->Get<merge::GameManager>();
    const auto frame = [&] {
        window->PumpEvents();
        world.Step(bench::FrameTime);
        window->Present();
        glFinish();
    };
    for (int i = 0; i < 60; ++i)
        frame();
    const Vec2 grip = game->GridView()->TryGetCellRect({2, 4})->WorldCenter();
    The<Input>().PushTouch(0, TouchPhase::Began, grip);
    world.At(Phase::Present).Add(nullptr, [&] { The<Input>().PushTouch(0, TouchPhase::Moved, Sway(grip)); });
    for (int i = 0; i < 10; ++i)
        frame();
    double main = 0;
    double all = 0;
    for (auto _ : state) {
        const double mainBefore = Seconds(CLOCK_THREAD_CPUTIME_ID);
        const double allBefore = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        frame();
        main += Seconds(CLOCK_THREAD_CPUTIME_ID) - mainBefore;
        all += Seconds(CLOCK_PROCESS_CPUTIME_ID) - allBefore;
    }
    const auto perFrame = [&](double seconds) {
        return benchmark::Counter(seconds * 1000, benchmark::Counter::kAvgIterations);
    };
    state.counters["main_ms"] = perFrame(main);
    state.counters["raster_ms"] = perFrame(all - main);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel("capacity, unpaced: the board alone");
}
BENCHMARK(MergeDragUnpaced)->Args({540, 1200})->Args({1080, 2400})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
