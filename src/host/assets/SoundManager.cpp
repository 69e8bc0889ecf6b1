/*
 * Plays music on one audio source and keeps a second one for effects, both held in a shared
 * `Player` that `OnWake` fills. The static methods act on that state, so the component has to wake
 * first. Fades run as tweens on the component's node; stopping or pausing the music kills them
 * there and puts the kept volume back.
 */
#include "host/assets/SoundManager.h"

#include <limits>

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace host {
namespace {

using namespace engine;

struct Player {
    Ref<Node> m_gameObject;
    Ref<AudioSource> m_bgMusic;
    Ref<AudioSource> m_effectMusic;
    // The full music volume. Fades and `SetAudioVolume` change the source alone, so this is what
    // the volume returns to.
    float m_fMusicVolum = 1;
    // Where `StopMusic` left off. `PlayMusic` uses it once and then clears it.
    float m_nAudioPosition = 0;
};

// The bound is about 1e-44, so in effect just zero passes: 0.001 is still a real fade.
bool IsZero(float seconds) {
    return std::abs(seconds) < 8 * std::numeric_limits<float>::denorm_min();
}

AudioSource& Music() {
    return *The<Player>().m_bgMusic;
}

// Starts from the field's value at the call. The tween belongs to the player's node, which is how
// `KillAll` finds it.
Tween Glide(float AudioSource::*field, float to, float seconds) {
    return Tween::Number(*The<Player>().m_gameObject, Music().*field, to, seconds,
                         [field](float value) { Music().*field = value; });
}

}  // namespace

void SoundManager::OnWake() {
    Player& player = The<Player>();
    player.m_gameObject = Owner();
    for (Ref<AudioSource>* source : {&player.m_bgMusic, &player.m_effectMusic}) {
        *source = Owner().Add<AudioSource>();
        (*source)->playOnWake = false;
    }
    player.m_bgMusic->loop = true;
}

float SoundManager::BgmVolume() {
    return The<Player>().m_fMusicVolum;
}

void SoundManager::SetBgmVolume(float volume) {
    The<Player>().m_fMusicVolum = volume;
    Music().volume = volume;
}

float SoundManager::SoundEffectVolume() {
    const Ref<AudioSource> effects = The<Player>().m_effectMusic;
    return effects ? effects->volume : 0;
}

void SoundManager::SetSoundEffectVolume(float volume) {
    if (const Ref<AudioSource> effects = The<Player>().m_effectMusic)
        effects->volume = volume;
}

void SoundManager::PlayMusic(const Clip& clip, bool loop, float fadeSeconds, float startTime) {
    Player& player = The<Player>();
    if (!player.m_bgMusic || !clip)
        return;
    // The same clip, once stopped, takes the stored position over `startTime`: stopped at 42, it
    // begins at 42 again. While it still plays, just the loop flag changes.
    if (clip == Music().Clip()) {
        if (Music().IsPlaying()) {
            Music().loop = loop;
            return;
        }
        Music().Play();
        startTime = player.m_nAudioPosition;
    }

    // May run after `PlayMusic` has returned, so it holds copies. The volume is put back because
    // the glide ends at 0.
    const auto begin = [clip, loop, startTime, volume = Music().volume] {
        Music().volume = volume;
        Music().SetClip(clip);
        Music().loop = loop;
        Music().Play();
        Music().SetPlayTime(startTime);
    };
    if (IsZero(fadeSeconds))
        begin();
    else
        Glide(&AudioSource::volume, 0, fadeSeconds).OnComplete(begin);
    player.m_nAudioPosition = 0;
}

void SoundManager::StopMusic() {
    Tween::KillAll(*The<Player>().m_gameObject);
    The<Player>().m_nAudioPosition = Music().PlayTime();
    Music().Stop();
    SetBgmVolume(BgmVolume());
}

void SoundManager::PauseBgm() {
    Tween::KillAll(*The<Player>().m_gameObject);
    Music().Pause();
    SetBgmVolume(BgmVolume());
}

void SoundManager::ContinuePlayBgm() {
    Music().Play();
}

void SoundManager::PlaySoundEffect(const Clip& clip, bool useEffectSource, float volume) {
    if (!clip)
        return;
    if (useEffectSource)
        The<Player>().m_effectMusic->PlayOneShot(clip, volume);
    else
        AudioSource::PlayAt(clip, Camera::Main()->Owner().Position(), volume);
}

void SoundManager::PlaySound(const Clip& clip, float volume) {
    Music().PlayOneShot(clip, volume);
}

void SoundManager::SetAudioPitch(float pitch, float seconds, const std::function<void()>& onComplete) {
    if (!IsZero(seconds)) {
        Glide(&AudioSource::pitch, pitch, seconds).OnComplete(onComplete);
        return;
    }
    Music().pitch = pitch;
    if (onComplete)
        onComplete();
}

// With a `BgmVolume` of 0.8, a fraction of 0.5 aims at 0.4. A negative fraction counts as 0, and
// there is no upper limit.
void SoundManager::SetAudioVolume(float fraction, float seconds, const std::function<void()>& onComplete) {
    const float target = std::max(fraction, 0.0f) * BgmVolume();
    if (!IsZero(seconds)) {
        Glide(&AudioSource::volume, target, seconds).OnComplete(onComplete);
        return;
    }
    if (onComplete)
        onComplete();
    Music().volume = target;
}

}  // namespace host
