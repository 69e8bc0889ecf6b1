/*
 * Registers with Lua the application's root object, its event arguments, the version record, the
 * project settings and the build flags. `detail::BindBase` is the entry and runs three steps over
 * one Lua state. An entry usually pairs a C++ member, given as a template argument, with the name
 * that scripts use. The compiler checks the member but not the string, so a renamed member stops
 * the build here, while a changed string still builds and leaves scripts asking for a name that is
 * gone.
 */
#include "framework/resources/Resources.h"
#include "framework/services/Core.h"
#include "framework/services/Entities.h"
#include "framework/services/Forms.h"
#include "framework/services/Procedures.h"
#include "framework/services/Scenes.h"
#include "framework/services/Sounds.h"
#include "framework/services/Stores.h"
#include "framework/services/Transfers.h"
#include "host/Module.h"
#include "host/base/AppConst.h"
#include "host/base/CustomVersion.h"
#include "host/base/GameEntry.h"
#include "host/base/LuaEventArgs.h"
#include "host/base/ProjectSetting.h"
#include "host/base/SingletonBinding.h"
#include "host/script/LuaComponent.h"

namespace host {
namespace {

using namespace binding;
using engine::Value;

// `GameEntry` is bound with no C++ type behind it, so scripts need no object: they read
// `GameEntry.Sound` to reach that service, while `Restart` is a function and has to be called. The
// classes of the framework's services are registered apart, by `detail::BindFramework`.
void BindRoot(LuaState& lua) {
    Class<>(lua, "GameEntry")
        .StaticProperty<&GameEntry::Base>("Base")
        .StaticProperty<&GameEntry::Config>("Config")
        .StaticProperty<&GameEntry::DataNode>("DataNode")
        .StaticProperty<&GameEntry::DataTable>("DataTable")
        .StaticProperty<&GameEntry::Debugger>("Debugger")
        .StaticProperty<&GameEntry::Download>("Download")
        .StaticProperty<&GameEntry::Entity>("Entity")
        .StaticProperty<&GameEntry::Event>("Event")
        .StaticProperty<&GameEntry::Fsm>("Fsm")
        .StaticProperty<&GameEntry::Localization>("Localization")
        .StaticProperty<&GameEntry::Network>("Network")
        .StaticProperty<&GameEntry::ObjectPool>("ObjectPool")
        .StaticProperty<&GameEntry::Procedure>("Procedure")
        .StaticProperty<&GameEntry::Resource>("Resource")
        .StaticProperty<&GameEntry::Scene>("Scene")
        .StaticProperty<&GameEntry::Setting>("Setting")
        .StaticProperty<&GameEntry::Sound>("Sound")
        .StaticProperty<&GameEntry::UI>("UI")
        .StaticProperty<&GameEntry::WebRequest>("WebRequest")
        .StaticProperty<&GameEntry::Lua>("Lua")
        .StaticProperty<&GameEntry::File>("File")
        .Function<&GameEntry::Restart>("Restart");

    // Scripts create one with `New`, whose second argument can be left out: `New(7)` carries an
    // empty `Value`. The result is a shared pointer, so the event lives for as long as anyone
    // holds it. `UserData` can be read but not assigned. The base is the class that
    // `detail::BindFramework` registers as `Framework.EventArgs`, with `Id` and `Clear`.
    Class<LuaEventArgs>(lua, "LuaEventArgs")
        .Base<framework::EventArgs>()
        .Function("New",
                  [](int id, std::optional<Value> data) {
                      return std::make_shared<LuaEventArgs>(id, data.value_or(Value()));
                  })
        .ReadOnly<&LuaEventArgs::UserData>("UserData")
        .Constant("GetNewVerSuccess", LuaEventArgs::GetNewVerSuccess)
        .Constant("UpdateComplete", LuaEventArgs::UpdateComplete)
        .Constant("SureUpdate", LuaEventArgs::SureUpdate)
        .Constant("LuaInitUpdate", LuaEventArgs::LuaInitUpdate)
        .Constant("CSCallLuaFunc", LuaEventArgs::CSCallLuaFunc)
        .Constant("PhoneModelsLoadComplete", LuaEventArgs::PhoneModelsLoadComplete);
}

// A script can make an empty record and fill it in field by field. The fields from
// `MinUnloadUnusedAssetsInterval` to `LoadResourceAgentHelperCount` have the same names on
// `Framework.Resources`, so a script can carry values over name by name, and renaming one side
// alone would break that.
void BindVersion(LuaState& lua) {
    Class<CustomVersion>(lua, "Utility.CustomVersion")
        .Constructor<>()
        .Field<&CustomVersion::VersionListLength>("VersionListLength")
        .Field<&CustomVersion::ForceUpdate>("ForceUpdate")
        .Field<&CustomVersion::InternalResourceVersion>("InternalResourceVersion")
        .Field<&CustomVersion::ApplicationVersion>("ApplicationVersion")
        .Field<&CustomVersion::VersionListHashCode>("VersionListHashCode")
        .Field<&CustomVersion::VersionListZipHashCode>("VersionListZipHashCode")
        .Field<&CustomVersion::VersionListZipLength>("VersionListZipLength")
        .Field<&CustomVersion::ResourceUrl>("ResourceUrl")
        .Field<&CustomVersion::IsConnectAccessServer>("IsConnectAccessServer")
        .Field<&CustomVersion::ServerUrl>("ServerUrl")
        .Field<&CustomVersion::ServerList>("ServerList")
        .Field<&CustomVersion::ServerFixed>("ServerFixed")
        .Field<&CustomVersion::TapNewPakVersion>("TapNewPakVersion")
        .Field<&CustomVersion::TapToPakVersion>("TapToPakVersion")
        .Field<&CustomVersion::TapDownPkgUrl>("TapDownPkgUrl")
        .Field<&CustomVersion::IosNewPakVersion>("IosNewPakVersion")
        .Field<&CustomVersion::IosToPakVersion>("IosToPakVersion")
        .Field<&CustomVersion::IosDownPkgUrl>("IosDownPkgUrl")
        .Field<&CustomVersion::SubmitGameVer>("SubmitGameVer")
        .Field<&CustomVersion::IosSubmitServer>("IosSubmitServer")
        .Field<&CustomVersion::SyncReadCacheEnabled>("SyncReadCacheEnabled")
        .Field<&CustomVersion::MinUnloadUnusedAssetsInterval>("MinUnloadUnusedAssetsInterval")
        .Field<&CustomVersion::MaxUnloadUnusedAssetsInterval>("MaxUnloadUnusedAssetsInterval")
        .Field<&CustomVersion::AssetAutoReleaseInterval>("AssetAutoReleaseInterval")
        .Field<&CustomVersion::AssetCapacity>("AssetCapacity")
        .Field<&CustomVersion::AssetExpireTime>("AssetExpireTime")
        .Field<&CustomVersion::ResourceAutoReleaseInterval>("ResourceAutoReleaseInterval")
        .Field<&CustomVersion::ResourceCapacity>("ResourceCapacity")
        .Field<&CustomVersion::ResourceExpireTime>("ResourceExpireTime")
        .Field<&CustomVersion::LoadResourceAgentHelperCount>("LoadResourceAgentHelperCount")
        .Field<&CustomVersion::PreloadResourceGroups>("PreloadResourceGroups");
}

void BindSettings(LuaState& lua) {
    Enum<UnpackMode>(lua, "UnpackMode");
    Enum<GameVer>(lua, "GameVer");
    // Unlike `CustomVersion`, this class gets no constructor: scripts work on the one instance, so
    // a field that a script assigns changes for the C++ code as well.
    SingletonClass<ProjectSetting>(lua, "ProjectSetting")
        .Field<&ProjectSetting::debug>("debug")
        .Field<&ProjectSetting::unpackMode>("unpackMode")
        .Field<&ProjectSetting::gameVer>("gameVer")
        .Field<&ProjectSetting::packageVersion>("packageVersion")
        .Field<&ProjectSetting::gameVersion>("gameVersion")
        .Field<&ProjectSetting::iosVersion>("iosVersion")
        .Field<&ProjectSetting::iosBuild>("iosBuild")
        .Field<&ProjectSetting::androidBugly>("androidBugly")
        .Field<&ProjectSetting::iosBugly>("iosBugly")
        .Field<&ProjectSetting::talkingDataAppID>("talkingDataAppID")
        .Field<&ProjectSetting::gameDomain>("gameDomain")
        .Field<&ProjectSetting::gameResFolder>("gameResFolder")
        .Field<&ProjectSetting::gameResHotURL>("gameResHotURL")
        .Field<&ProjectSetting::fontURL>("fontURL");

    // The platform flags are functions, whose addresses can serve as template arguments. The three
    // constants have no getter, so a lambda wraps each in a `Value`. Scripts read both kinds
    // alike, without a call: `AppConst.IsWebgl`, `AppConst.ExtName`.
    Class<AppConst>(lua, "AppConst")
        .Constructor<>()
        .StaticProperty<&AppConst::IsEngineEditor>("IsEngineEditor")
        .StaticProperty<&AppConst::IsOSXEditor>("IsOSXEditor")
        .StaticProperty<&AppConst::IsAndroid>("IsAndroid")
        .StaticProperty<&AppConst::IsWebgl>("IsWebgl")
        .StaticProperty<&AppConst::IsIphone>("IsIphone")
        .StaticProperty("VqSdkPlayAd", [] { return Value(AppConst::VqSdkPlayAd); })
        .StaticProperty("LuaByteMode", [] { return Value(AppConst::LuaByteMode); })
        .StaticProperty("ExtName", [] { return Value(AppConst::ExtName); });
}

}  // namespace

// The three functions are local to this file, so a further group of bindings reaches scripts only
// when it is called from here.
void detail::BindBase(LuaState& lua) {
    BindRoot(lua);
    BindVersion(lua);
    BindSettings(lua);
}

}  // namespace host
