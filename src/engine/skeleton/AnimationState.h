#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Skeleton;

/// One playing of an animation on a track.
class TrackEntry {
public:
    const AnimationClip& Animation() const { return *_animation; }
    /// Whether the end has been reached at least once. An entry that is replaced before that never completes.
    bool IsComplete() const { return _animation->PassesAt(_elapsed, _loop) > 0; }

    float timeScale = 1;
    /// Comes when the end is reached: for a loop, each time round.
    Event<TrackEntry&> onComplete;
    Event<const AnimationEvent&> onEvent;

private:
    friend class AnimationState;

    std::shared_ptr<const SkeletonData::Animation> _animation;
    std::shared_ptr<TrackEntry> _next;
    double _elapsed = 0;
    float _delay = 0;
    bool _loop = false;
};

/// The tracks of a skeleton. Each plays one animation and may have others queued; a higher track overrides a lower
/// one in what it keys. An animation that has ended holds its last pose.
class AnimationState {
public:
    static constexpr int TrackCount = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {}

    /// Replaces what the track plays and has queued. Null, and no change, for an unknown animation or track.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    /// Queues it to begin `delay` seconds after the entry before it first completes.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
    std::shared_ptr<TrackEntry> Current(int track) const;
    /// The skeleton keeps its pose until another animation plays.
    void ClearTracks() { _tracks.clear(); }

    /// Advances the tracks and calls their listeners.
    void Update(float seconds);
    /// False when nothing has changed since the last time, so that the pose was left alone.
    bool Apply(Skeleton& skeleton);
    /// Whether updates would change nothing: each track holds the last pose of what it played, or stands still, and
    /// has nothing queued.
    bool IsAtRest() const;

    float timeScale = 1;

private:
    std::shared_ptr<TrackEntry> MakeEntry(int track, std::string_view name, bool loop);
    void UpdateTrack(int track, float seconds);

    std::shared_ptr<const SkeletonData> _data;
    std::vector<std::shared_ptr<TrackEntry>> _tracks;
    bool _changed = false;
};

}  // namespace engine
