/*
 * Plays sounds through groups that each own a fixed set of agents. Sounds::Play hands out a serial
 * id and starts a routine that loads the asset; the group then picks an agent, which carries that
 * id while the sound is its own. Stop, Pause and Resume find the agent by the id. When a sound is
 * over or replaced, the agent's reset handler sets the id back to 0, and the old id finds nothing
 * from then on.
 */
#include "framework/services/Sounds.h"

#include "engine/scene/Node.h"
#include "framework/resources/Resources.h"
#include "framework/services/Entities.h"

namespace framework {

using namespace engine;

namespace {

constexpr int MostAgents = 64;

}  // namespace

void SoundOptions::Describe(TypeBuilder<SoundOptions>& type) {
    type.Field("time", &SoundOptions::time)
        .Field("mute", &SoundOptions::mute)
        .Field("loop", &SoundOptions::loop)
        .Field("priority", &SoundOptions::priority)
        .Field("volume", &SoundOptions::volume)
        .Field("fadeIn", &SoundOptions::fadeIn)
        .Field("pitch", &SoundOptions::pitch)
        .Field("pan", &SoundOptions::pan)
        .Field("spatialBlend", &SoundOptions::spatialBlend)
        .Field("maxDistance", &SoundOptions::maxDistance)
        .Field("dopplerLevel", &SoundOptions::dopplerLevel)
        .Field("position", &SoundOptions::position);
}

void SoundGroup::SetMuted(bool mute) {
    // Each agent keeps its sound's own mute, so unmuting the group leaves a sound silent that was
    // started muted.
    _mute = mute;
    for (const Agent& agent : _agents)
        agent.helper->SetMute(_mute || agent.options.mute);
}

void SoundGroup::SetVolume(float volume) {
    // The two volumes multiply: a group at 0.5 plays a sound of 0.8 at 0.4. The group's own is
    // held within 0 to 1.
    _volume = Clamp01(volume);
    for (const Agent& agent : _agents)
        agent.helper->SetVolume(_volume * agent.options.volume);
}

// The samples are left untouched when no agent is playing.
bool SoundGroup::GetSpectrumData(std::span<float> samples, int channel) const {
    const auto playing = std::ranges::find_if(_agents, [](const Agent& agent) { return agent.helper->IsPlaying(); });
    if (playing != _agents.end())
        playing->helper->GetSpectrumData(samples, channel);
    return playing != _agents.end();
}

SoundGroup::Agent* SoundGroup::ChooseAgent(int priority) {
    // Tuples compare from left to right, and false sorts before true, so an idle agent comes
    // first, then the lowest priority, then the lowest serial id. With playing sounds of (priority
    // 1, serial 7), (1, 4) and (2, 3), the second is chosen. A new sound of priority 1 may replace
    // it, one of priority 0 gets no agent.
    const auto worth = [](const Agent& agent) {
        return std::tuple(agent.helper->IsPlaying(), agent.options.priority, agent.serial);
    };
    Agent& least = *std::ranges::min_element(_agents, {}, worth);
    return !least.helper->IsPlaying() || least.options.priority <= priority ? &least : nullptr;
}

void SoundGroup::Play(int serial, const std::shared_ptr<Asset>& asset, const SoundOptions& options) {
    Agent* const agent = ChooseAgent(options.priority);
    // The sound is dropped without an error, and its serial id finds no agent.
    if (!agent)
        return;
    SoundAgentHelper& helper = *agent->helper;
    // Ends whatever the agent had before and clears its id, so an asset that is refused below
    // leaves the agent idle.
    helper.m_ResetSoundAgentEventHandler();
    if (!helper.SetSoundAsset(asset))
        throw Error("{} is no sound", asset->name);
    agent->serial = serial;
    // SetMuted and SetVolume read these options again when the group changes later.
    agent->options = options;
    helper.Configure(options, _helper->mixerGroup);
    helper.SetMute(_mute || options.mute);
    helper.SetVolume(_volume * options.volume);
    helper.SetWorldPosition(options.position);
    helper.Play(options.fadeIn);
    if (options.entity)
        helper.SetBindingEntity(*options.entity);
}

void Sounds::GroupSetting::Describe(TypeBuilder<GroupSetting>& type) {
    type.Field("name", &GroupSetting::name)
        .Field("agentCount", &GroupSetting::agentCount)
        .Field("volume", &GroupSetting::volume);
}

void Sounds::Describe(TypeBuilder<Sounds>& type) {
    type.Base<Service>()
        .Field("agentHelper", &Sounds::_agentHelperType)
        .Field("groupHelper", &Sounds::_groupHelperType)
        .Field("groups", &Sounds::_groupSettings);
}

void Sounds::OnWake() {
    Service::OnWake();
    for (const GroupSetting& group : _groupSettings)
        AddGroup(group.name, group.agentCount)->SetVolume(group.volume);
}

Ref<SoundGroup> Sounds::AddGroup(const std::string& name, int agentCount) {
    if (FindGroup(name))
        throw Error("There is a sound group named \"{}\" already", name);
    // ChooseAgent dereferences the smallest agent, so a group must have at least one.
    if (agentCount < 1 || agentCount > MostAgents)
        throw Error("A sound group has 1 to {} agents", MostAgents);
    // Held by pointer, so a group stays in place when the list grows. Loading routines keep its
    // address.
    auto group = std::make_unique<SoundGroup>();
    group->_name = name;
    group->_helper = AddHelper<SoundGroupHelper>(Owner(), name, _groupHelperType);
    // The handlers below hold the addresses of these agents, so the vector must not change its
    // size afterwards.
    group->_agents.resize(agentCount);
    for (SoundGroup::Agent& agent : group->_agents) {
        agent.helper = AddHelper<SoundAgentHelper>(group->_helper->Owner(), "Agent", _agentHelperType);
        agent.helper->m_ResetSoundAgentEventHandler = [owner = Ref(*group), &agent] {
            if (!owner)
                return;
            agent.serial = 0;
            agent.helper->Stop(0);
            agent.helper->Reset();
        };
    }
    return *_groups.emplace_back(std::move(group));
}

Ref<SoundGroup> Sounds::FindGroup(std::string_view name) const {
    const auto found = std::ranges::find(_groups, name, &SoundGroup::_name);
    return found == _groups.end() ? nullptr : found->get();
}

int Sounds::Play(const std::string& assetName, const std::string& group, const SoundOptions& options) {
    const Ref<SoundGroup> found = FindGroup(group);
    if (!found)
        throw Error("There is no sound group named \"{}\"", group);
    // The first id is 1, as 0 marks an agent without a sound.
    const int serial = ++_serial;
    _loading.Start(*this, serial, assetName, Load(serial, assetName, found.Get(), options));
    return serial;
}

Routine Sounds::Load(int serial, std::string assetName, SoundGroup* group, SoundOptions options) {
    const std::shared_ptr<Asset> asset = co_await FindService<Resources>()->LoadAsset(assetName, options.priority);
    // From here on IsLoading is false for the id, and FindAgent takes over if the group finds an
    // agent.
    _loading.Finish(serial);
    group->Play(serial, asset, options);
}

Ref<SoundAgentHelper> Sounds::FindAgent(int serial) const {
    for (const auto& group : _groups)
        for (const SoundGroup::Agent& agent : group->_agents)
            if (agent.serial == serial && serial != 0)
                return agent.helper;
    return nullptr;
}

void Sounds::Stop(int serial, float fadeOutSeconds) {
    // The sound may still be loading or already have an agent, so both are tried.
    _loading.Cancel(serial);
    if (const Ref<SoundAgentHelper> agent = FindAgent(serial))
        agent->Stop(fadeOutSeconds);
}

void Sounds::Pause(int serial, float fadeOutSeconds) {
    if (const Ref<SoundAgentHelper> agent = FindAgent(serial))
        agent->Pause(fadeOutSeconds);
}

void Sounds::Resume(int serial, float fadeInSeconds) {
    if (const Ref<SoundAgentHelper> agent = FindAgent(serial))
        agent->Resume(fadeInSeconds);
}

// Sounds that are still loading are not touched and play later; StopAllLoading ends those.
void Sounds::StopAllPlaying(float fadeOutSeconds) {
    for (const auto& group : _groups)
        for (const SoundGroup::Agent& agent : group->_agents)
            if (agent.helper->IsPlaying())
                agent.helper->Stop(fadeOutSeconds);
}

}  // namespace framework
