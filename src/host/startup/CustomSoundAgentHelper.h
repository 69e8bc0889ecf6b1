#pragma once

#include "engine/audio/AudioSource.h"
#include "framework/services/Sounds.h"

namespace framework {
class EntityLogic;
}

namespace host {

/// Plays an agent's sounds on an audio source, with fades. A paused sound counts as playing, and so keeps its agent.
class CustomSoundAgentHelper final : public framework::SoundAgentHelper {
public:
    /// Time, muting, looping, volume, pitch and the spatial settings are the source's own.
    engine::AudioSource& Source() const { return *m_AudioSource; }
    /// The higher, the more important.
    int Priority() const { return MiddlePriority - Source().priority; }
    void SetPriority(int priority);
    /// In seconds; 0 without a clip.
    float Length() const;
    bool IsPause() const { return m_IsPaused; }

    void Configure(const framework::SoundOptions& options, std::shared_ptr<engine::AudioGroup> mixerGroup) override;
    void SetMute(bool mute) override { Source().mute = mute; }
    void SetVolume(float volume) override { Source().volume = volume; }
    bool IsPlaying() const override { return m_IsPaused || Source().IsPlaying(); }

    void Play(float fadeInSeconds) override;
    void Stop(float fadeOutSeconds) override;
    void Pause(float fadeOutSeconds) override;
    void Resume(float fadeInSeconds) override;
    void Reset() override;
    bool SetSoundAsset(const std::shared_ptr<engine::Asset>& asset) override;
    void SetBindingEntity(framework::Entity& entity) override;
    void SetWorldPosition(engine::Vec3 position) override;
    void GetSpectrumData(std::span<float> samples, int channel) override { Source().GetSpectrum(samples, channel); }

    void OnWake() override;
    void OnUpdate() override;
    /// A sound that ends, and so the mixer, says when there is work.
    double SecondsToNextUpdate() const override;
    void OnApplicationPause(bool paused) override { m_ApplicationPauseFlag = paused; }

private:
    using Step = void (CustomSoundAgentHelper::*)();
    static constexpr int MiddlePriority = 128;

    engine::Routine Fade(float target, float seconds, Step then = nullptr);
    void FadeOut(float seconds, Step then);
    void StopNow();
    void PauseNow();
    void FollowEntity();
    void RaiseReset() const;

    engine::Ref<engine::Node> m_CachedTransform;
    engine::Ref<engine::AudioSource> m_AudioSource;
    engine::Ref<framework::EntityLogic> m_BindingEntityLogic;
    float m_VolumeWhenPause = 0;
    bool m_ApplicationPauseFlag = false;
    bool m_IsPaused = false;
};

}  // namespace host
