#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Node;

namespace detail {
class TweenRun;
}

enum class LoopMode { Restart, Yoyo };

/// A checked handle to a running animation. Dropping it leaves the animation running; once that has ended, every call
/// does nothing.
///
///     _pop = Tween::Scale(icon, 1.2f, 0.1f).SetEase(Ease::OutBack).Unscaled().OnComplete([this] { Settle(); });
///
/// A tween plays from the next tween phase on, eased by `OutQuad`, and reads its starting value when it begins. It ends
/// silently when its owner (for the moves and scales, the node) or its target is destroyed. So a callback that uses
/// another object needs that object as the target.
class Tween {
public:
    using Callback = std::function<void()>;
    static constexpr int Forever = -1;

    Tween() = default;

    /// Calls `apply` with the eased progress, from 0 to 1.
    static Tween Progress(Object& owner, float seconds, std::function<void(float)> apply);
    static Tween Number(Object& owner, float from, float to, float seconds, std::function<void(float)> set);
    /// A delayed call.
    static Tween After(Object& owner, float seconds, Callback call);

    static Tween Move(Node& node, Vec3 world, float seconds);
    static Tween MoveLocal(Node& node, Vec3 local, float seconds);
    /// Along one axis (0 is x), leaving the others alone.
    static Tween MoveLocalAxis(Node& node, int axis, float local, float seconds);
    static Tween MoveAnchored(Node& node, Vec2 anchored, float seconds);
    /// In arcs that rise `height` above the straight way.
    static Tween JumpAnchored(Node& node, Vec2 anchored, float height, int jumps, float seconds);
    static Tween Scale(Node& node, Vec3 scale, float seconds);
    static Tween Scale(Node& node, float scale, float seconds) { return Scale(node, Vec3(scale), seconds); }
    /// To local angles, each the shorter way round.
    static Tween Rotate(Node& node, Vec3 degrees, float seconds);

    /// An empty time line. A tween that is put into it gives up its own clock and speed, and keeps the ease, loops and
    /// delay that it has by then.
    static Tween Sequence(Object& owner);
    /// At the end of all that the sequence holds.
    Tween Append(Tween step) const;
    /// Together with what was appended last.
    Tween Join(Tween step) const;
    Tween Insert(float at, Tween step) const;
    Tween AppendWait(float seconds) const;
    Tween AppendCall(Callback call) const;
    Tween InsertCall(float at, Callback call) const;

    /// Has no effect on a sequence.
    Tween SetEase(Ease ease) const;
    /// How often it plays in all, or `Forever`. With `Yoyo` every second pass runs backwards.
    Tween SetLoops(int count, LoopMode mode = LoopMode::Restart) const;
    Tween SetDelay(float seconds) const;
    Tween SetSpeed(float factor) const;
    /// Makes it ignore the game's time scale.
    Tween Unscaled(bool unscaled = true) const;
    /// A second object that the tween ends with, and by which it can be paused, played and killed.
    Tween SetTarget(Object& target) const;
    /// Tells that the setter changes the look of `object` and nothing else, as the moves and scales do with their node:
    /// while that object is hidden the tween shows nothing, and the game may sleep until its end. Any other setter may
    /// change what shows or what a script reads, and is called every frame.
    Tween OnlyChanges(Object& object) const;
    Tween OnComplete(Callback call) const;
    /// Called when the tween is killed before it completes.
    Tween OnKill(Callback call) const;

    /// Neither completed nor killed. It may be paused.
    bool IsActive() const;
    bool IsPlaying() const;
    void Pause() const;
    void Play() const;
    /// Stops it where it is.
    void Kill() const;

    /// These reach the tweens that have the object as owner or target. Killing also reaches the steps of sequences.
    static void PauseAll(const Object& object);
    static void PlayAll(const Object& object);
    static void KillAll(const Object& object);

private:
    explicit Tween(Ref<detail::TweenRun> run) : _run(run) {}

    template <class F>
    Tween Change(F change) const;

    Ref<detail::TweenRun> _run;
};

}  // namespace engine
