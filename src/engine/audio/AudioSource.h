#pragma once

#include <memory>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// How a spatial sound fades between its two distances. `Custom` is the inverse of the distance, bent down to reach
/// silence at the far one.
enum class Rolloff { Logarithmic, Linear, Custom };
constexpr std::string_view EnumNames(Rolloff) {
    return "Logarithmic Linear Custom";
}

/// A volume that several sources share.
class AudioGroup final : public Asset {
public:
    static void Describe(TypeBuilder<AudioGroup>& type);

    float volume = 1;
};

/// Where a source or the listener is, and how fast it moves.
struct Motion {
    /// The velocity is known from the second of two frames in a row.
    void Follow(Vec3 to);

    Vec3 position;
    Vec3 velocity;
    std::int64_t frame = -2;
};

/// Plays its clip, and any number of one-shots beside it. They stop when it is disabled. A changed field is heard from
/// the end of the frame.
class AudioSource final : public Component {
public:
    static void Describe(TypeBuilder<AudioSource>& type);

    /// Plays a clip once, from a node of its own that goes when the clip has ended.
    static void PlayAt(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume = 1);

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    /// Another clip stops the one that plays.
    void SetClip(std::shared_ptr<AudioClip> clip);

    /// Goes on when paused, and starts over when playing. Otherwise it starts at the time that was set, if any.
    void Play();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    /// These three hold for the one-shots too.
    void Stop();
    void Pause();
    void Resume();
    /// Whether the clip or a one-shot plays. False while paused.
    bool IsPlaying() const;

    /// The place in the clip, in seconds.
    float PlayTime() const;
    void SetPlayTime(float seconds);

    /// Fills `bins` with the amplitudes, from 0 Hz up to half the clip's sample rate, of what one channel of the clip
    /// has just played, under a Blackman-Harris window. A full-scale tone gives about the source's volume.
    void GetSpectrum(std::span<float> bins, int channel) const;

    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnApplicationPause(bool paused) override;

    bool playOnWake = true;
    bool loop = false;
    bool mute = false;
    float volume = 1;
    float pitch = 1;
    float pan = 0;
    /// From 0, the most important, to 256. When the card runs out of channels, the least important fall silent.
    int priority = 128;
    /// From 0, the same everywhere, to 1, heard from where the node is.
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    float dopplerLevel = 1;
    Rolloff rolloff = Rolloff::Logarithmic;
    std::shared_ptr<AudioGroup> group;

private:
    friend class Mixer;

    void SetPaused(bool paused);
    Routine DestroyWhenSilent();

    std::shared_ptr<AudioClip> _clip;
    float _startTime = 0;
    Motion _motion;
};

/// Where spatial sounds are heard from: the one enabled last, or the origin when there is none.
class AudioListener final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Mixer;

    Motion _motion;
};

}  // namespace engine
