/*
 * Builds tweens and passes later calls on a handle to the run behind it. Every factory ends in
 * `Progress`, which gives a new `TweenRun` to the runner; the runner owns it, while the handle
 * holds only a `Ref`. The setters go through `Change`, which leaves a run that has ended alone and
 * returns the handle for chaining. Putting a step into a sequence moves its run from the runner
 * into the sequence's run, which then drives it.
 */
#include "engine/tween/Tween.h"

#include <optional>

#include "engine/scene/Node.h"
#include "engine/tween/TweenRun.h"

namespace engine {
namespace {

using detail::TweenRun;
using detail::TweenRunner;

/// Calls `apply(start, progress)`, where `start` is what `read()` gave when the tween began.
template <class Read, class Apply>
Tween FromCurrent(Node& node, float seconds, Read read, Apply apply) {
    return Tween::Progress(node, seconds,
                           [=, start = std::optional<decltype(read())>()](float t) mutable {
                               // Read once, at the first call, so a step of a sequence starts from
                               // where the earlier steps left the node, and every loop starts from
                               // that same value again.
                               if (!start)
                                   start = read();
                               apply(*start, t);
                           })
        .OnlyChanges(node);
}

/// Unlike `Lerp` it arrives at `to` exactly.
template <class T>
T Between(const T& from, const T& to, float t) {
    // The exact comparison works because `Eased` returns exactly 1 at the end of a forward pass.
    return t == 1 ? to : Lerp(from, to, t);
}

template <class T, T (Node::*Get)() const, void (Node::*Set)(T)>
Tween Property(Node& node, T to, float seconds) {
    // The lambdas can hold a plain reference to the node because it is the run's owner: a run
    // whose owner is gone is no longer advanced.
    return FromCurrent(
        node, seconds, [&node] { return (node.*Get)(); },
        [&node, to](T from, float t) { (node.*Set)(Between(from, to, t)); });
}

template <class F>
void ForEachOf(const Object& object, F act) {
    // The list is a copy, so callbacks may start tweens during the loop. Each entry is checked
    // again, since killing a sequence also ends steps that come later in the list.
    if (const TweenRunner* runner = Engine::Current().Find<TweenRunner>())
        for (const Ref<TweenRun> run : runner->BelongingTo(object))
            if (run)
                act(*run);
}

}  // namespace

template <class F>
Tween Tween::Change(F change) const {
    if (IsActive())
        change(*_run);
    return *this;
}

Tween Tween::Progress(Object& owner, float seconds, std::function<void(float)> apply) {
    return Tween(The<TweenRunner>().Add(std::make_unique<TweenRun>(owner, seconds, std::move(apply))));
}

Tween Tween::Number(Object& owner, float from, float to, float seconds, std::function<void(float)> set) {
    return Progress(owner, seconds, [from, to, set = std::move(set)](float t) { set(Between(from, to, t)); });
}

// The call takes the place of `onComplete`, so a later `OnComplete` on the returned handle
// replaces it.
Tween Tween::After(Object& owner, float seconds, Callback call) {
    return Progress(owner, seconds, nullptr).OnComplete(std::move(call));
}

Tween Tween::Move(Node& node, Vec3 world, float seconds) {
    return Property<Vec3, &Node::Position, &Node::SetPosition>(node, world, seconds);
}

Tween Tween::MoveLocal(Node& node, Vec3 local, float seconds) {
    return Property<Vec3, &Node::LocalPosition, &Node::SetLocalPosition>(node, local, seconds);
}

Tween Tween::MoveLocalAxis(Node& node, int axis, float local, float seconds) {
    axis = Clamp(axis, 0, 2);
    // Reads the whole position anew at each call and replaces one component, so tweens on
    // different axes of a node can run together.
    const auto apply = [&node, axis, local](float from, float t) {
        Vec3 position = node.LocalPosition();
        position[axis] = Between(from, local, t);
        node.SetLocalPosition(position);
    };
    return FromCurrent(
        node, seconds, [&node, axis] { return node.LocalPosition()[axis]; }, apply);
}

Tween Tween::MoveAnchored(Node& node, Vec2 anchored, float seconds) {
    return Property<Vec2, &Node::AnchoredPosition, &Node::SetAnchoredPosition>(node, anchored, seconds);
}

Tween Tween::JumpAnchored(Node& node, Vec2 anchored, float height, int jumps, float seconds) {
    const auto apply = [&node, anchored, height, jumps](Vec2 from, float t) {
        // `arc` is the way through the current jump, and 4 * arc * (1 - arc) a parabola from 0
        // over 1 back to 0. With 2 jumps, t = 0.25 gives arc 0.5 and the full height, and t = 0.5
        // gives arc 0, the landing between them.
        const float arc = glm::fract(t * static_cast<float>(std::max(jumps, 1)));
        node.SetAnchoredPosition(Between(from, anchored, t) + Vec2(0, 4 * height * arc * (1 - arc)));
    };
    return FromCurrent(
        node, seconds, [&node] { return node.AnchoredPosition(); }, apply);
}

Tween Tween::Scale(Node& node, Vec3 scale, float seconds) {
    return Property<Vec3, &Node::LocalScale, &Node::SetLocalScale>(node, scale, seconds);
}

Tween Tween::Rotate(Node& node, Vec3 degrees, float seconds) {
    const auto apply = [&node, degrees](Vec3 from, float t) {
        // Wraps each difference into -180 up to, but not including, 180. From 350 to 10 the turn
        // is 20, so the tween ends at 370, the same direction but not the same number.
        const Vec3 turn = glm::mod(degrees - from + 180.0f, 360.0f) - 180.0f;
        node.SetLocalEuler(from + turn * t);
    };
    return FromCurrent(
        node, seconds, [&node] { return node.LocalEuler(); }, apply);
}

Tween Tween::Sequence(Object& owner) {
    return Progress(owner, 0, nullptr);
}

Tween Tween::Append(Tween step) const {
    return Change([&](TweenRun& run) {
        // Marks the old end before the step makes the sequence longer. Appending 1 second to a
        // sequence of 2 starts the step at 2, and a `Join` after it starts at 2 as well.
        run.lastAppendedAt = run.Duration();
        Join(step);
    });
}

Tween Tween::Join(Tween step) const {
    return Change([&](TweenRun& run) { Insert(run.lastAppendedAt, step); });
}

Tween Tween::Insert(float at, Tween step) const {
    return Change([&](TweenRun& run) {
        // A sequence cannot hold itself, and `Take` gives nothing for a run that is already a
        // step, so a run has one holder at a time.
        if (step.IsActive() && step._run != _run)
            if (auto taken = The<TweenRunner>().Take(*step._run))
                run.Insert(at, std::move(taken));
    });
}

Tween Tween::AppendWait(float seconds) const {
    return Change([&](TweenRun& run) { Append(After(run, seconds, nullptr)); });
}

Tween Tween::AppendCall(Callback call) const {
    // A step of length 0 leaves the sequence's end where it is. What is appended next starts at
    // the same moment but runs after the call, as equal starts keep their order.
    return Change([&](TweenRun& run) { Append(After(run, 0, std::move(call))); });
}

Tween Tween::InsertCall(float at, Callback call) const {
    return Change([&](TweenRun& run) { Insert(at, After(run, 0, std::move(call))); });
}

Tween Tween::SetEase(Ease ease) const {
    return Change([&](TweenRun& run) { run.ease = ease; });
}

Tween Tween::SetLoops(int count, LoopMode mode) const {
    return Change([&](TweenRun& run) {
        run.loops = count == 0 ? 1 : count;
        run.loopMode = mode;
    });
}

Tween Tween::SetDelay(float seconds) const {
    return Change([&](TweenRun& run) { run.delay = seconds > 0 ? seconds : 0; });
}

Tween Tween::SetSpeed(float factor) const {
    // The speed counts for the delay too: at factor 2, a delay of 1 second lasts half a second. At
    // 0 the tween stands still but stays active.
    return Change([&](TweenRun& run) { run.speed = factor > 0 ? factor : 0; });
}

Tween Tween::Unscaled(bool unscaled) const {
    return Change([&](TweenRun& run) { run.unscaled = unscaled; });
}

Tween Tween::SetTarget(Object& target) const {
    return Change([&](TweenRun& run) { run.target = target; });
}

Tween Tween::OnlyChanges(Object& object) const {
    return Change([&](TweenRun& run) { run.changes = object; });
}

Tween Tween::OnComplete(Callback call) const {
    return Change([&](TweenRun& run) { run.onComplete = std::move(call); });
}

Tween Tween::OnKill(Callback call) const {
    return Change([&](TweenRun& run) { run.onKill = std::move(call); });
}

bool Tween::IsActive() const {
    return _run && _run->IsActive();
}

bool Tween::IsPlaying() const {
    return IsActive() && !_run->paused;
}

void Tween::Pause() const {
    Change([](TweenRun& run) { run.paused = true; });
}

void Tween::Play() const {
    Change([](TweenRun& run) { run.paused = false; });
}

void Tween::Kill() const {
    if (_run)
        _run->Kill();
}

void Tween::PauseAll(const Object& object) {
    // Steps of sequences are in the list too, but a time line ignores their `paused`, so only runs
    // that the runner advances itself stop.
    ForEachOf(object, [](TweenRun& run) { run.paused = true; });
}

void Tween::PlayAll(const Object& object) {
    ForEachOf(object, [](TweenRun& run) { run.paused = false; });
}

void Tween::KillAll(const Object& object) {
    ForEachOf(object, [](TweenRun& run) { run.Kill(); });
}

}  // namespace engine
