/*
 * Plays animations on numbered tracks and poses a skeleton from them. Each track holds its current
 * entry, which links to the ones queued behind it. `Update` moves time on, calls listeners and
 * passes to the next entry; `Apply` then writes the pose. The two share a flag that records
 * whether the pose may have changed, so an idle figure costs little.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>

#include "engine/skeleton/Skeleton.h"

namespace engine {

std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, std::string_view name, bool loop) {
    const SkeletonData::Animation* animation = _data->FindAnimation(name);
    if (!animation || track < 0 || track >= TrackCount)
        return nullptr;
    if (track >= std::ssize(_tracks))
        _tracks.resize(track + 1);
    auto entry = std::make_shared<TrackEntry>();
    // Points at the animation but shares ownership of the whole data, so an entry that a caller
    // keeps also keeps its animation alive.
    entry->_animation = {_data, animation};
    entry->_loop = loop;
    _changed = true;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    auto entry = MakeEntry(track, name, loop);
    if (entry)
        _tracks[track] = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    auto entry = MakeEntry(track, name, loop);
    if (!entry)
        return nullptr;
    entry->_delay = std::max(delay, 0.0f);
    // Walks to the first empty link. On an idle track that is the track itself, so the animation
    // becomes current at once and its delay goes unused.
    std::shared_ptr<TrackEntry>* end = &_tracks[track];
    while (*end)
        end = &(*end)->_next;
    return *end = std::move(entry);
}

std::shared_ptr<TrackEntry> AnimationState::Current(int track) const {
    return track >= 0 && track < std::ssize(_tracks) ? _tracks[track] : nullptr;
}

void AnimationState::Update(float seconds) {
    for (int track = 0; track < std::ssize(_tracks); ++track)
        UpdateTrack(track, seconds * timeScale);
}

void AnimationState::UpdateTrack(int track, float seconds) {
    // Held, since a listener may replace it.
    const std::shared_ptr<TrackEntry> entry = Current(track);
    // Time does not run backwards: zero, negative and NaN steps all stop here.
    if (!entry || !(seconds * entry->timeScale > 0))
        return;
    const AnimationClip& clip = *entry->_animation;
    const double from = entry->_elapsed;
    // Asked before the time moves, so the step that reaches the end still counts as a change.
    // Later steps of a held pose do not.
    _changed |= entry->_loop || !entry->IsComplete();
    entry->_elapsed += seconds * entry->timeScale;

    clip.VisitEvents(from, entry->_elapsed, entry->_loop, entry->onEvent);
    if (clip.PassesAt(entry->_elapsed, entry->_loop) > clip.PassesAt(from, entry->_loop))
        entry->onComplete(*entry);

    // A listener called above may have replaced or cleared the track, and then the old queue must
    // not take over.
    if (entry->_next && Current(track) == entry) {
        // With a duration of 1, a delay of 0.5 and 1.7 elapsed, the next entry is 0.2 late. That
        // is in this entry's time, so at a time scale of 2 it passes on 0.1 seconds. It gets no
        // more than the present step, which matters when it was queued long after the end. The
        // recursion lets one step run through several short entries.
        const double overdue = entry->_elapsed - clip.duration - entry->_next->_delay;
        if (overdue >= 0) {
            _tracks[track] = std::move(entry->_next);
            _changed = true;
            UpdateTrack(track, std::min(static_cast<float>(overdue) / entry->timeScale, seconds));
        }
    }
}

bool AnimationState::IsAtRest() const {
    if (_changed)
        return false;
    if (!(timeScale > 0))
        return true;
    return std::ranges::none_of(_tracks, [](const std::shared_ptr<TrackEntry>& entry) {
        return entry && (entry->_next || (entry->timeScale > 0 && (entry->_loop || !entry->IsComplete())));
    });
}

bool AnimationState::Apply(Skeleton& skeleton) {
    if (!std::exchange(_changed, false))
        return false;
    // Animations write only what they key, so without this reset the pose would keep traces of
    // those that have gone. Tracks follow in ascending order, which lets the higher ones
    // overwrite.
    skeleton.SetToSetupPose();
    for (const auto& entry : _tracks)
        if (entry)
            skeleton.Apply(*entry->_animation, entry->_animation->TimeAt(entry->_elapsed, entry->_loop));
    return true;
}

}  // namespace engine
