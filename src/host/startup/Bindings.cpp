/*
 * Registers the start-up classes with Lua, so that scripts can call them by the names given here
 * in quotes. `Bind` is the entry point and hands the same Lua state to the three functions above
 * it. Where a C++ member already suits a script it is bound directly; a lambda or a small function
 * stands in where arguments may be left out, where the value sits on the agent's audio source, or
 * where a buffer is filled in place. A quoted name is a contract with the scripts: changing it
 * breaks the callers, and the C++ compiler does not notice.
 */
#include "binding/ScriptRoutines.h"
#include "engine/device/Android.h"
#include "framework/services/Entities.h"
#include "host/base/SingletonBinding.h"
#include "host/startup/CGameMain.h"
#include "host/startup/CustomSoundAgentHelper.h"
#include "host/startup/Module.h"
#include "host/startup/QuickPlayUIForm.h"
#include "host/startup/UIInitLoading.h"

namespace host::startup {
namespace {

using namespace binding;
using engine::AudioSource;
using Agent = CustomSoundAgentHelper;

// `OpenPackage` and `SendWebHook` go through lambdas because a script may leave out their last
// argument. A missing activity becomes a null handle, for which `OpenPackage` takes the current
// activity; a missing url becomes an empty one, for which `SendWebHook` takes the address kept by
// `InitWebHook`.
void BindController(LuaState& lua) {
    using Activity = std::optional<engine::AndroidObject::Handle>;
    SingletonClass<CGameMain>(lua, "CGameMain")
        .Field<&CGameMain::deepLink>("deepLink")
        .Field<&CGameMain::offsetPosY>("offsetPosY")
        .Method<&CGameMain::onDeepLinkActivated>("onDeepLinkActivated")
        .Method<&CGameMain::OnInitLuaManager>("OnInitLuaManager")
        .Method<&CGameMain::ScreenHorizontal>("ScreenHorizontal")
        .Method<&CGameMain::ScreenVertital>("ScreenVertital")
        .Method<&CGameMain::CanHaveSomeOneApp>("CanHaveSomeOneApp")
        .Method("OpenPackage", [](CGameMain& self, std::string name,
                                  Activity activity) { self.OpenPackage(name, activity.value_or(nullptr)); })
        .Method<&CGameMain::ScreenShotByRect>("ScreenShotByRect")
        .Method<&CGameMain::SetRenderScale>("SetRenderScale")
        .Method<&CGameMain::GetOpenGL>("GetOpenGL")
        .Method<&CGameMain::SafeAreaDataCallBack>("SafeAreaDataCallBack")
        .Method<&CGameMain::GetSafeAreaData>("GetSafeAreaData")
        .Method<&CGameMain::SetGetDataHandler>("SetGetDataHandler")
        .Method<&CGameMain::Get>("Get")
        .Method<&CGameMain::SetErrorGetHandler>("SetErrorGetHandler")
        .Method<&CGameMain::Initialize>("Initialize")
        .Method<&CGameMain::InitWebHook>("InitWebHook")
        .Method<&CGameMain::HandleMessage>("HandleMessage")
        .Method<&CGameMain::SendEmail>("SendEmail")
        .Method<&CGameMain::SendWebhookMessage>("SendWebhookMessage")
        .Method("SendWebHook", [](CGameMain& self, std::string msg,
                                  std::optional<std::string> url) { self.SendWebHook(msg, url.value_or("")); })
        .Method<&CGameMain::ShowModal>("ShowModal")
        .Method<&CGameMain::InitUpdateResourceFail>("InitUpdateResourceFail");
}

void BindScreens(LuaState& lua) {
    SingletonClass<UIInitLoading>(lua, "UIInitLoading")
        .Method<&UIInitLoading::UpdateProgress>("UpdateProgress")
        .Method<&UIInitLoading::SetCanvasOrder>("SetCanvasOrder")
        .Method<&UIInitLoading::SetVisible>("SetVisible")
        .Method<&UIInitLoading::IsVisible>("IsVisible")
        .Method<&UIInitLoading::HideSelf>("HideSelf")
        .Method<&UIInitLoading::DestroySelf>("DestroySelf")
        .Method<&UIInitLoading::GetSceneObject>("GetSceneObject");

    // Bound without a C++ type, since scripts get only these two functions and no object to call
    // them on.
    Class<>(lua, "QuickPlayUIForm").Function<&QuickPlayUIForm::Open>("Open").Function<&QuickPlayUIForm::Close>("Close");
}

// Binds one data member of the audio source as a property of the agent. The source is looked up at
// each access, so a script reads and writes the live value. A write to `Volume` during a fade
// therefore lasts only until the fade's next step sets the volume again.
template <auto Member>
void PassToSource(Class<Agent>& agent, const char* name) {
    using Type = std::remove_cvref_t<decltype(std::declval<AudioSource&>().*Member)>;
    agent.Property(
        name, [](Agent& self) { return self.Source().*Member; },
        [](Agent& self, Type value) { self.Source().*Member = std::move(value); });
}

// Scripts get the spectrum as a return value, while `GetSpectrumData` writes into the span it is
// given. The length of `samples` is thus the number of values wanted: 256 entries in, 256 out.
std::vector<float> SpectrumOf(Agent& agent, std::vector<float> samples, int channel) {
    agent.GetSpectrumData(samples, channel);
    return samples;
}

void BindSoundAgent(LuaState& lua) {
    // Held in a variable, unlike the chains above, because `PassToSource` goes on adding
    // properties to it.
    Class<Agent> agent(lua, "CustomSoundAgentHelper");
    // `Time` is a pair of methods on the source and not a data member, so `PassToSource` cannot
    // serve it. `Length`, `IsPlaying` and `IsPause` are given a getter alone.
    agent.Base<engine::Component>()
        .Property(
            "Time", [](Agent& self) { return self.Source().PlayTime(); },
            [](Agent& self, float time) { self.Source().SetPlayTime(time); })
        .Property<&Agent::Priority, &Agent::SetPriority>("Priority")
        .Property<&Agent::Length>("Length")
        .Property<&Agent::IsPlaying>("IsPlaying")
        .Property<&Agent::IsPause>("IsPause")
        .Method<&Agent::Play>("Play")
        .Method<&Agent::Stop>("Stop")
        .Method<&Agent::Pause>("Pause")
        .Method<&Agent::Resume>("Resume")
        .Method<&Agent::Reset>("Reset")
        .Method<&Agent::SetSoundAsset>("SetSoundAsset")
        .Method<&Agent::SetBindingEntity>("SetBindingEntity")
        .Method<&Agent::SetWorldPosition>("SetWorldPosition")
        .Method<&SpectrumOf>("GetSpectrumData");
    PassToSource<&AudioSource::mute>(agent, "Mute");
    PassToSource<&AudioSource::loop>(agent, "Loop");
    PassToSource<&AudioSource::volume>(agent, "Volume");
    PassToSource<&AudioSource::pitch>(agent, "Pitch");
    PassToSource<&AudioSource::pan>(agent, "Pan");
    PassToSource<&AudioSource::spatialBlend>(agent, "SpatialBlend");
    PassToSource<&AudioSource::maxDistance>(agent, "MaxDistance");
    PassToSource<&AudioSource::dopplerLevel>(agent, "DopplerLevel");
    // Here the script's name differs from the member's: `MixerGroup` is the source's `group`.
    PassToSource<&AudioSource::group>(agent, "MixerGroup");
}

}  // namespace

void Bind(LuaState& lua) {
    BindController(lua);
    BindScreens(lua);
    BindSoundAgent(lua);
}

}  // namespace host::startup
