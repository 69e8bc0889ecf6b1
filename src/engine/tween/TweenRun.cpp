#include "engine/tween/TweenRun.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine::detail {

TweenRun::TweenRun(Object& owner, float seconds, std::function<void(float)> apply)
    : begun(The<Time>().Frame()), _owner(owner), _duration(seconds > 0 ? seconds : 0), _apply(std::move(apply)) {}

double TweenRun::Length() const {
    if (_duration == 0)
        return 0;
    return loops < 0 ? std::numeric_limits<double>::infinity() : double{_duration} * loops;
}

double TweenRun::SecondsToNextChange() const {
    if (paused || !IsActive())
        return Never;
    // A delayed call, or what moves a node that is not shown, changes nothing to see, so that only its end, with its
    // callback, is due. The steps of a time line may have callbacks of their own. A setter may write anything, such as
    // a text that shows or a value that a script reads: it is out of sight only where all that it changes is known to
    // be hidden. One whose object has gone runs, and so ends.
    const auto isShown = [](const Object* object) {
        const auto* component = dynamic_cast<const Component*>(object);
        const Node* node = component ? &component->Owner() : dynamic_cast<const Node*>(object);
        return !node || node->IsActive();
    };
    if (!_steps.empty() || (_apply && (!changes.WasSet() || isShown(changes.Get()))))
        return 0;
    const double left = std::max(Length() + delay - _elapsed, 0.0) / speed;
    if (!(speed > 0) || !std::isfinite(left))
        return Never;
    if (unscaled)
        return left;
    // Its scaled time goes by the frames', which a frame longer than the longest would cut short.
    const float scale = The<Time>().Scale();
    return scale > 0 ? std::min(left / scale, double{Time::LongestDelta}) : Never;
}

void TweenRun::Advance(float seconds) {
    _elapsed += seconds * speed;
    const double time = _elapsed - delay;
    if (time < 0)
        return;
    if (!Guarded(_owner.Get(), [&] { Seek(time); })) {
        Kill();
    } else if (time >= Length() && IsActive()) {
        End();
        if (onComplete)
            Guarded(_owner.Get(), onComplete);
    }
}

void TweenRun::Seek(double time) {
    const bool over = time >= Length();
    const int pass = over ? std::max(loops, 1) - 1 : time < _duration ? 0 : ToInt(time / _duration);
    const auto runsBackwards = [&](int which) { return loopMode == LoopMode::Yoyo && which % 2 == 1; };
    const float intoPass = over ? _duration : static_cast<float>(pass == 0 ? time : time - pass * double{_duration});
    const float position = runsBackwards(pass) ? _duration - intoPass : intoPass;

    if (_apply) {
        _apply(Eased(ease, _duration > 0 ? position / _duration : 1));
        return;
    }
    if (pass > _pass) {
        SeekSteps(runsBackwards(_pass) ? 0 : _duration);
        if (!runsBackwards(pass))
            RewindSteps(0);
    }
    _pass = pass;
    SeekSteps(position);
}

void TweenRun::SeekSteps(float position) {
    if (position < _position) {
        RewindSteps(position);
        return;
    }
    _position = position;
    // By index, because a callback may add steps.
    for (std::size_t i = 0; i < _steps.size() && _steps[i].start <= position && IsActive(); ++i) {
        TweenRun& run = *_steps[i].run;
        if (_steps[i].finished || !run.IsActive())
            continue;
        const bool finished = position >= static_cast<float>(_steps[i].start + run.Length());
        _steps[i].begun = true;
        _steps[i].finished = finished;
        run.Seek(finished ? run.Length() : position - _steps[i].start);
        if (finished && run.IsActive() && run.onComplete)
            Guarded(run._owner.Get(), Tween::Callback(run.onComplete));
    }
}

void TweenRun::RewindSteps(float position) {
    _position = position;
    for (std::size_t i = _steps.size(); i-- > 0 && IsActive();) {
        Step& step = _steps[i];
        if (!step.begun || !step.run->IsActive() || position > step.start + step.run->Length())
            continue;
        step.begun = position > step.start;
        step.finished = false;
        step.run->Seek(std::max(position - step.start, 0.0f));
    }
}

void TweenRun::Insert(float at, std::unique_ptr<TweenRun> step) {
    const float start = (at > 0 ? at : 0) + step->delay;
    _duration = std::max(_duration, static_cast<float>(start + step->Length()));
    _steps.insert(std::ranges::upper_bound(_steps, start, {}, &Step::start), {start, std::move(step)});
}

void TweenRun::Kill() {
    if (!IsActive())
        return;
    End();
    if (onKill)
        Guarded(_owner.Get(), onKill);
}

void TweenRun::End() {
    Retire();
    for (const Step& step : _steps)
        step.run->End();
}

void TweenRun::Collect(const Object& object, std::vector<Ref<TweenRun>>& found) {
    if (BelongsTo(object))
        found.emplace_back(this);
    for (const Step& step : _steps)
        step.run->Collect(object, found);
}

TweenRunner::TweenRunner() {
    Engine::Current().At(Phase::Tweens).Add(nullptr, [this] { Advance(); });
    Engine::Current().WhenDue([this] {
        double due = Never;
        for (std::size_t i = 0; i < _runs.size() && due > 0; ++i)
            if (_runs[i])
                due = std::min(due, _runs[i]->SecondsToNextChange());
        return due;
    });
}

TweenRun& TweenRunner::Add(std::unique_ptr<TweenRun> run) {
    return *_runs.emplace_back(std::move(run));
}

std::unique_ptr<TweenRun> TweenRunner::Take(const TweenRun& run) {
    const auto found = std::find_if(_runs.rbegin(), _runs.rend(), [&](const auto& each) { return each.get() == &run; });
    return found == _runs.rend() ? nullptr : std::move(*found);
}

std::vector<Ref<TweenRun>> TweenRunner::BelongingTo(const Object& object) const {
    std::vector<Ref<TweenRun>> found;
    for (const auto& run : _runs)
        if (run)
            run->Collect(object, found);
    return found;
}

void TweenRunner::Advance() {
    const Time& time = The<Time>();
    bool hasGaps = false;
    // Those that a callback starts wait for the next frame.
    for (std::size_t i = 0, count = _runs.size(); i < count; ++i) {
        TweenRun* run = _runs[i].get();
        if (run && !run->paused && run->IsActive())
            run->Advance(time.DeltaFor(run->begun, run->unscaled));
        hasGaps |= !run || !run->IsActive();
    }
    if (hasGaps)
        std::erase_if(_runs, [](const auto& run) { return !run || !run->IsActive(); });
}

}  // namespace engine::detail
