/*
 * Plays a sound agent's clip on one audio source, fades its volume and keeps it at the place of a
 * bound entity. `OnWake` must come first, as the other methods use the source and node it stores.
 * Starting, stopping and resuming end any running fade before they begin their own, so two fades
 * do not compete for the volume. `OnUpdate` notices that the sound has ended or the entity is
 * gone, and raises the reset handler.
 */
#include "host/startup/CustomSoundAgentHelper.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "framework/services/Entities.h"

namespace host {

using namespace engine;

void CustomSoundAgentHelper::OnWake() {
    m_CachedTransform = Owner();
    m_AudioSource = Owner().GetOrAdd<AudioSource>();
    Source().playOnWake = false;
    Source().rolloff = Rolloff::Custom;
}

void CustomSoundAgentHelper::SetPriority(int priority) {
    // Turns the scale round, since a lower number on the source means more important: 100 is
    // stored as 28, and 200 is first cut to 128 and stored as 0. `Priority` undoes this: 128 - 28
    // = 100.
    Source().priority = MiddlePriority - Clamp(priority, -MiddlePriority, MiddlePriority);
}

float CustomSoundAgentHelper::Length() const {
    return Source().Clip() ? Source().Clip()->Length() : 0;
}

void CustomSoundAgentHelper::Configure(const framework::SoundOptions& options, std::shared_ptr<AudioGroup> mixerGroup) {
    AudioSource& source = Source();
    source.SetPlayTime(options.time);
    source.loop = options.loop;
    source.pitch = options.pitch;
    source.pan = options.pan;
    source.spatialBlend = options.spatialBlend;
    source.maxDistance = options.maxDistance;
    source.dopplerLevel = options.dopplerLevel;
    source.group = std::move(mixerGroup);
    SetPriority(options.priority);
}

void CustomSoundAgentHelper::Play(float fadeInSeconds) {
    StopRoutines();
    Source().Play();
    // Passes on the current volume as the target and sets it to 0 in the same step, because `Fade`
    // starts from whatever the source holds.
    if (fadeInSeconds > 0)
        StartRoutine(Fade(std::exchange(Source().volume, 0), fadeInSeconds));
}

void CustomSoundAgentHelper::Stop(float fadeOutSeconds) {
    FadeOut(fadeOutSeconds, &CustomSoundAgentHelper::StopNow);
}

void CustomSoundAgentHelper::Pause(float fadeOutSeconds) {
    if (m_IsPaused)  // the volume has faded away, and must not be taken for the one to come back to
        return;
    m_VolumeWhenPause = Source().volume;
    FadeOut(fadeOutSeconds, &CustomSoundAgentHelper::PauseNow);
}

// Returns to the volume noted by `Pause`, so it counts on an earlier `Pause`; `Reset` sets that
// volume to 0.
void CustomSoundAgentHelper::Resume(float fadeInSeconds) {
    StopRoutines();
    m_IsPaused = false;
    Source().Resume();
    if (fadeInSeconds > 0)
        StartRoutine(Fade(m_VolumeWhenPause, fadeInSeconds));
    else
        SetVolume(m_VolumeWhenPause);
}

// Without a fade, or with an inactive owner, the final step runs at once and not in a routine.
void CustomSoundAgentHelper::FadeOut(float seconds, Step then) {
    StopRoutines();
    if (seconds > 0 && Owner().IsActive())
        StartRoutine(Fade(0, seconds, then));
    else
        (this->*then)();
}

// Fading from 0.8 to 0 over 2 seconds, the volume is 0.6 after 0.5 seconds. The last `SetVolume`
// lands exactly on the target, and `then` runs after it, so a sound being paused is not marked as
// paused until its fade is over.
Routine CustomSoundAgentHelper::Fade(float target, float seconds, Step then) {
    const float start = Source().volume;
    for (float elapsed = 0; elapsed < seconds;) {
        elapsed += The<Time>().Delta();
        SetVolume(Lerp(start, target, Clamp01(elapsed / seconds)));
        co_await EndOfFrame();
    }
    SetVolume(target);
    if (then)
        (this->*then)();
}

void CustomSoundAgentHelper::StopNow() {
    m_IsPaused = false;  // or a sound that is stopped while paused would keep its agent for good
    Source().Stop();
}

void CustomSoundAgentHelper::PauseNow() {
    m_IsPaused = true;
    Source().Pause();
}

void CustomSoundAgentHelper::Reset() {
    m_CachedTransform->SetLocalPosition({});
    // Without a clip, `OnUpdate` no longer sees an ended sound and does not raise the reset for it
    // again.
    Source().SetClip(nullptr);
    m_BindingEntityLogic = nullptr;
    m_VolumeWhenPause = 0;
    m_IsPaused = false;
}

// An asset that is not an audio clip gives false and leaves the present clip in place.
bool CustomSoundAgentHelper::SetSoundAsset(const std::shared_ptr<Asset>& asset) {
    const auto clip = std::dynamic_pointer_cast<AudioClip>(asset);
    if (clip)
        Source().SetClip(clip);
    return clip != nullptr;
}

void CustomSoundAgentHelper::SetBindingEntity(framework::Entity& entity) {
    m_BindingEntityLogic = entity.Logic();
    if (m_BindingEntityLogic)
        SetWorldPosition(m_BindingEntityLogic->Owner().Position());
    else
        RaiseReset();
}

void CustomSoundAgentHelper::SetWorldPosition(Vec3 position) {
    m_CachedTransform->SetPosition(position);
}

void CustomSoundAgentHelper::OnUpdate() {
    // While the application is paused, a silent source does not mean that the sound has ended.
    if (Source().Clip() && !m_ApplicationPauseFlag && !IsPlaying() && m_ResetSoundAgentEventHandler)
        RaiseReset();
    else if (m_BindingEntityLogic.WasSet())
        FollowEntity();
}

// Repeats the conditions of `OnUpdate`, so the two must change together; otherwise an ended sound
// could wait for an update that is not asked for. A bound entity needs one every frame, even once
// it is gone, since `FollowEntity` then raises the reset.
double CustomSoundAgentHelper::SecondsToNextUpdate() const {
    const bool ended = Source().Clip() && !m_ApplicationPauseFlag && !IsPlaying() && m_ResetSoundAgentEventHandler;
    return ended || m_BindingEntityLogic.WasSet() ? 0 : engine::Never;
}

void CustomSoundAgentHelper::FollowEntity() {
    if (m_BindingEntityLogic && m_BindingEntityLogic->IsAvailable())
        SetWorldPosition(m_BindingEntityLogic->Owner().Position());
    else
        RaiseReset();
}

void CustomSoundAgentHelper::RaiseReset() const {
    if (m_ResetSoundAgentEventHandler)
        m_ResetSoundAgentEventHandler();
}

}  // namespace host
