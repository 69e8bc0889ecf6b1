#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "framework/services/Jobs.h"
#include "framework/services/Service.h"

namespace engine {
class AudioGroup;
}

namespace framework {

class Entity;

/// How one sound is played.
struct SoundOptions {
    static void Describe(engine::TypeBuilder<SoundOptions>& type);

    float time = 0;  ///< where in the clip it starts
    bool mute = false;
    bool loop = false;
    int priority = 0;  ///< a sound takes the agent of a less important one when none is free
    float volume = 1;
    float fadeIn = 0;
    float pitch = 1;
    float pan = 0;
    float spatialBlend = 0;
    float maxDistance = 100;
    float dopplerLevel = 1;
    engine::Vec3 position;
    /// Followed in place of `position`.
    engine::Ref<Entity> entity;
};

/// Plays one sound at a time for a group.
class SoundAgentHelper : public engine::Component {
public:
    /// Takes over all but the volume, muting, fade and place.
    virtual void Configure(const SoundOptions& options, std::shared_ptr<engine::AudioGroup> mixerGroup) = 0;
    virtual void SetMute(bool mute) = 0;
    virtual void SetVolume(float volume) = 0;
    virtual bool IsPlaying() const = 0;

    virtual void Play(float fadeInSeconds) = 0;
    virtual void Stop(float fadeOutSeconds) = 0;
    virtual void Pause(float fadeOutSeconds) = 0;
    virtual void Resume(float fadeInSeconds) = 0;
    virtual void Reset() = 0;
    /// False for an asset that is no sound.
    virtual bool SetSoundAsset(const std::shared_ptr<engine::Asset>& asset) = 0;
    virtual void SetBindingEntity(Entity& entity) = 0;
    virtual void SetWorldPosition(engine::Vec3 position) = 0;
    virtual void GetSpectrumData(std::span<float> samples, int channel) = 0;

    /// Called by the agent when its sound is over, so that it can be used again.
    std::function<void()> m_ResetSoundAgentEventHandler;
};

/// Stands for a group of sounds in the scene.
class SoundGroupHelper : public engine::Component {
public:
    std::shared_ptr<engine::AudioGroup> mixerGroup;
};

/// A fixed number of agents under one volume.
class SoundGroup final : public engine::Object {
public:
    struct Agent {
        engine::Ref<SoundAgentHelper> helper;
        int serial = 0;
        SoundOptions options;
    };

    const std::string& Name() const { return _name; }
    bool IsMuted() const { return _mute; }
    void SetMuted(bool mute);
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    const std::vector<Agent>& Agents() const { return _agents; }
    /// Asks the first agent that is playing. False when none is.
    bool GetSpectrumData(std::span<float> samples, int channel) const;

private:
    friend class Sounds;

    /// A free one, or else that of the least important sound, of those the oldest; none when all matter more.
    Agent* ChooseAgent(int priority);
    void Play(int serial, const std::shared_ptr<engine::Asset>& asset, const SoundOptions& options);

    std::string _name;
    engine::Ref<SoundGroupHelper> _helper;
    std::vector<Agent> _agents;
    bool _mute = false;
    float _volume = 1;
};

/// Plays sounds from the resources, in groups. A sound that is over is ignored by all that takes its serial id.
class Sounds final : public Service {
public:
    static void Describe(engine::TypeBuilder<Sounds>& type);

    engine::Ref<SoundGroup> AddGroup(const std::string& name, int agentCount);
    engine::Ref<SoundGroup> FindGroup(std::string_view name) const;
    /// In the order added.
    const std::vector<std::unique_ptr<SoundGroup>>& Groups() const { return _groups; }

    /// Answers the sound's serial id at once; it plays when its clip has loaded. Throws for an unknown group.
    int Play(const std::string& assetName, const std::string& group, const SoundOptions& options = {});
    void Stop(int serial, float fadeOutSeconds = 0);
    void Pause(int serial, float fadeOutSeconds = 0);
    void Resume(int serial, float fadeInSeconds = 0);
    void StopAllLoading() { _loading.CancelAll(); }
    void StopAllPlaying(float fadeOutSeconds = 0);

    bool IsLoading(int serial) const { return _loading.Has(serial); }
    engine::Ref<SoundAgentHelper> FindAgent(int serial) const;

    void OnWake() override;

private:
    struct GroupSetting {
        static void Describe(engine::TypeBuilder<GroupSetting>& type);

        std::string name;
        int agentCount = 1;
        float volume = 1;
    };

    engine::Routine Load(int serial, std::string assetName, SoundGroup* group, SoundOptions options);

    std::string _agentHelperType;
    std::string _groupHelperType;
    std::vector<GroupSetting> _groupSettings;
    std::vector<std::unique_ptr<SoundGroup>> _groups;
    Jobs _loading;
    int _serial = 0;
};

}  // namespace framework
