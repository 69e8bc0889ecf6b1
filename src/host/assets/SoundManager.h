#pragma once

#include <functional>
#include <memory>

#include "engine/audio/AudioSource.h"

namespace host {

/// A stand-alone player of music and effects, beside the framework's sound groups. It needs its component in a scene.
class SoundManager : public engine::Component {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    static float BgmVolume();
    static void SetBgmVolume(float volume);
    static float SoundEffectVolume();
    static void SetSoundEffectVolume(float volume);

    /// Fades the current music out first. The music that was stopped last goes on where it was.
    static void PlayMusic(const Clip& clip, bool loop, float fadeSeconds, float startTime);
    static void StopMusic();
    static void PauseBgm();
    static void ContinuePlayBgm();

    /// On the effect source, or else from where the main camera is.
    static void PlaySoundEffect(const Clip& clip, bool useEffectSource, float volume);
    /// Once, on the music source.
    static void PlaySound(const Clip& clip, float volume);

    /// These two change the music. The volume is a fraction of `BgmVolume`.
    static void SetAudioPitch(float pitch, float seconds, const std::function<void()>& onComplete);
    static void SetAudioVolume(float fraction, float seconds, const std::function<void()>& onComplete);

    void OnWake() override;
};

}  // namespace host
