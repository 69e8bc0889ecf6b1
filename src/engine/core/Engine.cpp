/*
 * Builds one world's class-wide state, steps its frames and takes it down in reverse order. `Keep`
 * files each state twice: `_states` finds it by slot, `_kept` owns it and remembers the order of
 * making. `Step` splits the elapsed time into an optional idle frame and a normal one, both run by
 * `RunFrame` in a fixed order of scene ticks, phases and routines. `_quitRequested` cuts frames
 * short and makes `SecondsToNextFrame` answer 0, so that the main loop does not sleep through a
 * quit.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Logger.h"
#include "engine/core/Routines.h"
#include "engine/core/Threads.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

thread_local constinit bool onMainThread = false;

}  // namespace

Engine::Engine(Environment environment) {
    if (_current)
        throw Error("Another engine is running");
    // Set before the first `Get`, so that constructors of the states below can already reach this
    // engine through `The`.
    _current = this;
    onMainThread = true;
    // Made first so that they end last: everything else may use them on its way out.
    Get<Logger>();
    Get<MainQueue>();
    Get<Environment>() = std::move(environment);
    Get<Time>();
    Get<Routines>();
    Get<Scene>();
}

Engine::~Engine() {
    Get<Scene>().Broadcast([](Component& component) { component.OnApplicationQuit(); });
    Get<Scene>().Clear();
    Get<Routines>().StopAll();
    Get<Scene>().ReleaseDestroyed();
    for (Event<>& phase : _phases)
        phase.Clear();
    _dues.clear();
    // Each entry leaves the vector before it is destroyed, because its destructor may still call
    // `Get` and so append to `_kept`; the loop then takes that newcomer next.
    while (!_kept.empty()) {
        Kept last = std::move(_kept.back());
        _kept.pop_back();
        const void* address = last.state.get();
        last.state.reset();
        // The slot may by now hold another state, put there by `Provide`, and that pointer must
        // stay.
        if (_states[last.slot] == address)
            _states[last.slot] = nullptr;
    }
    onMainThread = false;
    _current = nullptr;
}

bool Engine::OnMainThread() {
    return onMainThread;
}

std::size_t Engine::NextSlot() {
    static constinit std::size_t count = 0;
    return count++;
}

void* Engine::Keep(std::size_t slot, std::shared_ptr<void> state) {
    // Slots are numbered per type for the whole process, so a new engine may meet slot 5 first:
    // the vector grows to 6, with null in the gaps.
    if (slot >= _states.size())
        _states.resize(slot + 1);
    _states[slot] = state.get();
    // A replaced implementation stays owned here until the engine ends, so references to it remain
    // valid.
    _kept.push_back({slot, std::move(state)});
    return _states[slot];
}

void Engine::Step(float seconds, float idleSeconds, const std::function<void()>& takeWhatWoke) {
    if (idleSeconds > 0)
        RunFrame(idleSeconds, true);
    if (takeWhatWoke)
        takeWhatWoke();
    // With 2.0 seconds of which 1.9 were idle, the first frame advances 1.9 and this one 0.1.
    RunFrame(std::max(seconds - idleSeconds, 0.0f), false);
}

void Engine::RunFrame(float seconds, bool idle) {
    Time& time = Get<Time>();
    Scene& scene = Get<Scene>();
    Routines& routines = Get<Routines>();

    if (_quitRequested)  // the frames after a quit never come
        return;
    time.Advance(seconds, idle);
    scene.FinishLoading();
    if (!idle) {
        Get<MainQueue>().Drain();
        At(Phase::Input)();
    }
    if (_quitRequested) {  // nothing runs on after the player's quit, such as the start after a wipe of its data
        scene.FinishDestroying();
        scene.ReleaseDestroyed();
        return;
    }

    // What is left over carries to the next frame. Were `FixedDelta` 0.02, a backlog of 0.005 and
    // a delta of 0.05 would give two steps and leave 0.015.
    for (_fixedBacklog += time.Delta(); _fixedBacklog >= Time::FixedDelta; _fixedBacklog -= Time::FixedDelta) {
        scene.Run(Tick::Fixed);
        At(Phase::Physics)();
        routines.Resume(Wait::FixedStep);
    }

    scene.Run(Tick::Update);
    At(Phase::Tweens)();
    routines.Resume(Wait::Update);
    At(Phase::Animation)();
    scene.Run(Tick::Late);

    // Before drawing, so that what replaces an object is never seen together with it.
    scene.FinishDestroying();
    scene.StartNewcomers();
    At(Phase::Layout)();
    At(Phase::Draw)();
    routines.Resume(Wait::EndOfFrame);
    At(Phase::Present)();

    // Takes what was destroyed since the first call, during layout, drawing or the end-of-frame
    // routines.
    scene.FinishDestroying();
    routines.ReleaseEnded();
    scene.ReleaseDestroyed();
}

double Engine::SecondsToNextFrame() {
    if (_quitRequested || HasPostedWork())
        return 0;
    double due = std::min(Get<Scene>().SecondsToNextUpdate(), Get<Routines>().SecondsToNextResume());
    // Stops asking as soon as one system is due now, since nothing can come earlier.
    for (std::size_t i = 0; i < _dues.size() && due > 0; ++i)
        due = std::min(due, _dues[i]());
    return std::max(due, 0.0);
}

void Engine::SetPaused(bool paused) {
    // The flag changes before the broadcast, so repeating the current value, even from within a
    // callback, notifies nobody.
    if (std::exchange(_paused, paused) != paused)
        Get<Scene>().Broadcast([paused](Component& component) { component.OnApplicationPause(paused); });
}

void Engine::SetFocused(bool focused) {
    if (std::exchange(_focused, focused) != focused)
        Get<Scene>().Broadcast([focused](Component& component) { component.OnApplicationFocus(focused); });
}

}  // namespace engine
