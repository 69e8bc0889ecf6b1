#include "engine/core/Routines.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Promise.h"
#include "engine/core/Time.h"

namespace engine {
namespace detail {

/// One started routine, with the tasks that it is awaiting.
class RoutineRun final : public Object {
public:
    RoutineRun(Routines& routines, Routine routine, Ref<Object> owner)
        : _routines(routines), _time(The<Time>()), _routine(std::move(routine)), _owner(owner) {
        _routine._frame.promise().run = this;
        _resumeAt = _routine._frame;
    }

    void Suspend(std::coroutine_handle<> resumeAt, const Suspension& suspension) {
        _resumeAt = resumeAt;
        _waitsFor = suspension;
        _frame = _time.Frame();
        _pass = _routines._pass;
        _due = Clock() + suspension.seconds;
        if (suspension.moment != Wait::Signal)
            _routines._awaited[static_cast<int>(suspension.moment)] = true;
    }

    bool WaitsFor(Wait moment) const { return _waitsFor.moment == moment && IsAlive(); }

    bool IsDue() const {
        if (_pass == _routines._pass)
            return false;
        if (_waitsFor.other.WasSet())
            return !_waitsFor.other;
        // Frame lengths are floats, so sixty of them may fall a hair short of a second.
        constexpr double Tolerance = 1e-6;
        return _waitsFor.moment != Wait::Update || (_time.Frame() > _frame && !(Clock() + Tolerance < _due));
    }

    /// Seconds of the unscaled clock until `IsDue` may hold.
    double SecondsToResume() const {
        if (!IsAlive() || _waitsFor.moment == Wait::Signal)
            return Never;
        if (_waitsFor.other.WasSet())
            return _waitsFor.other ? Never : 0;  // the other's own wait says when it ends
        const double left = _due - Clock();
        if (_waitsFor.moment != Wait::Update || left <= 0)
            return 0;
        if (_waitsFor.unscaled)
            return left;
        return _time.Scale() > 0 ? left / _time.Scale() : Never;
    }

    void Resume() {
        _running = true;
        _resumeAt.resume();
        _running = false;
        if (_routine._frame.done())
            Guarded(_owner.Get(), [this] { _routine.await_resume(); });
        if (_routine._frame.done() || !IsAlive())
            Stop();
    }

    void Stop() {
        Retire();
        _routines._anyEnded = true;
        if (!_running)
            _routine = {};
    }

private:
    double Clock() const { return _waitsFor.unscaled ? _time.UnscaledNow() : _time.Now(); }

    Routines& _routines;
    const Time& _time;
    Routine _routine;
    Ref<Object> _owner;
    std::coroutine_handle<> _resumeAt;
    Suspension _waitsFor{Wait::Signal};
    double _due = 0;
    std::int64_t _frame = 0;
    std::uint64_t _pass = 0;
    bool _running = false;
};

void Suspend(RoutineRun& run, std::coroutine_handle<> resumeAt, const Suspension& suspension) {
    run.Suspend(resumeAt, suspension);
}

void PromiseState::AddWaiter(RoutineRun& run, std::coroutine_handle<> resumeAt) {
    run.Suspend(resumeAt, {Wait::Signal});
    waiters.emplace_back(run);
}

void PromiseState::Settle() {
    settled = true;
    for (const Ref<RoutineRun> waiter : std::exchange(waiters, {}))
        if (waiter)
            waiter->Resume();
}

}  // namespace detail

void RoutineHandle::Stop() const {
    if (_run)
        _run->Stop();
}

RoutineHandle StartDetached(Routine routine) {
    return The<Routines>().Start(std::move(routine), nullptr);
}

Routines::Routines() = default;
Routines::~Routines() = default;

RoutineHandle Routines::Start(Routine routine, Ref<Object> owner) {
    detail::RoutineRun& run =
        *_runs.emplace_back(std::make_unique<detail::RoutineRun>(*this, std::move(routine), owner));
    run.Resume();
    return RoutineHandle(run);
}

void Routines::Resume(Wait moment) {
    bool& awaited = _awaited[static_cast<int>(moment)];
    if (!std::exchange(awaited, false))
        return;
    ++_pass;
    for (std::size_t i = 0, count = _runs.size(); i < count; ++i) {
        detail::RoutineRun& run = *_runs[i];
        if (!run.WaitsFor(moment))
            continue;
        if (run.IsDue())
            run.Resume();
        else
            awaited = true;
    }
}

void Routines::ReleaseEnded() {
    if (std::exchange(_anyEnded, false))
        std::erase_if(_runs, [](const auto& run) { return !run->IsAlive(); });
}

void Routines::StopAll() {
    for (std::size_t i = 0; i < _runs.size(); ++i)  // a routine's last act may be to start another
        _runs[i]->Stop();
}

double Routines::SecondsToNextResume() const {
    double due = Never;
    for (const auto& run : _runs)
        due = std::min(due, run->SecondsToResume());
    return due;
}

std::size_t Routines::RunningCount() const {
    return std::ranges::count_if(_runs, [](const auto& run) { return run->IsAlive(); });
}

}  // namespace engine
