#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::detail {

/// What a `Tween` refers to: one animated value, or a time line of others.
class TweenRun final : public Object {
public:
    TweenRun(Object& owner, float seconds, std::function<void(float)> apply);

    /// Whether it has not ended, and neither has an object that it depends on.
    bool IsActive() const { return IsAlive() && _owner && (target || !target.WasSet()); }
    bool BelongsTo(const Object& object) const { return _owner == &object || target == &object; }
    float Duration() const { return _duration; }

    void Advance(float seconds);
    /// Seconds of the unscaled clock until it changes something that may be seen, heard or read: 0 while it plays,
    /// unless all that it changes is known and hidden; then, and for a delayed call, the time of its end, with its
    /// callback.
    double SecondsToNextChange() const;
    void Insert(float at, std::unique_ptr<TweenRun> step);
    void Kill();
    /// Adds itself and its steps, as far as they belong to the object.
    void Collect(const Object& object, std::vector<Ref<TweenRun>>& found);

    Tween::Callback onComplete;
    Tween::Callback onKill;
    Ref<Object> target;
    /// All that its setter changes, when that is known: see `Tween::OnlyChanges`.
    Ref<Object> changes;
    Ease ease = Ease::OutQuad;
    LoopMode loopMode = LoopMode::Restart;
    int loops = 1;
    float delay = 0;
    float speed = 1;
    float lastAppendedAt = 0;
    bool unscaled = false;
    bool paused = false;
    /// The frame in which it was made.
    const std::int64_t begun;

private:
    struct Step {
        float start;
        std::unique_ptr<TweenRun> run;
        bool begun = false;
        bool finished = false;
    };

    /// With all its loops, without its delay.
    double Length() const;
    void Seek(double time);
    void SeekSteps(float position);
    void RewindSteps(float position);
    void End();

    Ref<Object> _owner;
    float _duration;
    double _elapsed = 0;
    std::function<void(float)> _apply;
    std::vector<Step> _steps;  ///< by their starts
    int _pass = 0;
    float _position = 0;
};

/// Owns the tweens that are no part of a sequence, and advances them once a frame.
class TweenRunner {
public:
    TweenRunner();

    TweenRun& Add(std::unique_ptr<TweenRun> run);
    /// Empty when it is already part of a sequence.
    std::unique_ptr<TweenRun> Take(const TweenRun& run);
    std::vector<Ref<TweenRun>> BelongingTo(const Object& object) const;

private:
    void Advance();

    /// What has ended or been taken keeps its place until the next pass is over.
    std::vector<std::unique_ptr<TweenRun>> _runs;
};

}  // namespace engine::detail
