#include "host/startup/Procedures.h"

#include "engine/net/Url.h"
#include "framework/formats/Encryption.h"
#include "framework/resources/Resources.h"
#include "framework/services/Core.h"
#include "framework/services/Entities.h"
#include "framework/services/Scenes.h"
#include "framework/services/Sounds.h"
#include "host/base/AppConst.h"
#include "host/base/CustomVersion.h"
#include "host/base/GameEntry.h"
#include "host/base/ProjectSetting.h"
#include "host/script/LuaComponent.h"
#include "host/startup/CGameMain.h"
#include "host/startup/ProcedureUpdateResource.h"
#include "host/startup/UIInitLoading.h"
#include "services/bridges/TencentManager.h"

namespace host {

using namespace engine;
using framework::Core;
using framework::EventBus;

namespace {

/// The rest of the bar belongs to the scripts.
constexpr float LaunchShareOfBar = 0.4f;

std::string OfThisBuild(std::string_view path) {
    return fmt::format("{}_{}", path, framework::Encryption::GetDefaultHashCode());
}

std::string Holding(std::string_view assetName) {
    return GameEntry::Resource()->GetResourceNameAndHashByAssetName(assetName);
}

ValueMap LaunchBundles() {
    if (AppConst::IsWebgl())
        return {{"Update", Holding("Assets/encodeLua/lua/Update/Update/LuaCNewUpdate.lua.bytes")},
                {"Tolua", Holding("Assets/encodeLua/Tolua/tolua.lua.bytes")},
                {"Game", Holding("Assets/encodeLua/lua/Game/LuaDefine.lua.bytes")},
                {"message", Holding("Assets/encodeLua/lua/message/protobuf.lua.bytes")}};
    return {{"Update", OfThisBuild("encodeLua/lua/Update")},
            {"Tolua", OfThisBuild("encodeLua/Tolua")},
            {"UpdateAssets", OfThisBuild("Package/UpdateRes")}};
}

}  // namespace

void ProcedureBase::UnloadSceneClear() {
    GameEntry::Sound()->StopAllLoading();
    GameEntry::Sound()->StopAllPlaying();
    GameEntry::Entity()->HideAllLoading();
    GameEntry::Entity()->HideAllShown();
    for (const std::string& scene : GameEntry::Scene()->LoadedNames())
        GameEntry::Scene()->Unload(scene);
}

bool ProcedureBase::SkipsUpdate() {
    return Core::ReadsFromProject() || AppConst::IsWebgl();
}

void ProcedureLaunch::OnEnter() {
    framework::WriteInfo("进入启动游戏流程：AAAAAAAAAAAAAAAAAAAAAAAAAAAA:");
    m_bLuaUpdateInitComplete = false;
    eventHelper.Subscribe(LuaEventArgs::LuaInitUpdate, [this](auto&, auto&) { m_bLuaUpdateInitComplete = true; });

    if (!AppConst::IsWebgl() || Core::ReadsFromProject()) {
        services::TencentManager::instance().InitTencentSDK();
        InitResourceComplete(true);
        return;
    }
    UpdateProgress(0.05f);
    if (ProjectSetting::instance().IsMiniProgram() && AppConst::IsEngineEditor())
        GameEntry::Resource()->InitResources(1, InitResourceComplete);
}

void ProcedureLaunch::InitResourceComplete(bool success) {
    if (!success)
        return CGameMain::instance().InitUpdateResourceFail();
    framework::WriteInfo("资源解析完成：BBBBBBBBBBBBBBBBBBBBBBBBBB:");
    UpdateProgress(0.1f);
    GameEntry::Lua()->Initialization();
    if (Core::ReadsFromProject())
        UpdateProgress(1);
    else
        GameEntry::Resource()->InitUpdateResource(UpdateProgress, LaunchBundles());
}

void ProcedureLaunch::UpdateProgress(float progress) {
    framework::WriteInfo("初始化进度:{}", progress);
    if (progress < 0)
        return CGameMain::instance().InitUpdateResourceFail();
    UIInitLoading::instance().UpdateProgress(LaunchShareOfBar * progress, "加载中");
    if (progress >= 1)
        GameEntry::Lua()->RequireLuaGame();
}

void ProcedureLaunch::OnUpdate(float, float) {
    if (m_bLuaUpdateInitComplete)
        Machine().ChangeTo<ProcedureCheckVersion>();
}

void ProcedureCheckVersion::OnEnter() {
    m_LatestVersionComplete = false;
    eventHelper.Subscribe(LuaEventArgs::GetNewVerSuccess, [this](const Value&, const EventBus::Args& args) {
        Check(dynamic_cast<LuaEventArgs&>(*args).UserData.AsShared<CustomVersion>().get());
    });
    GameEntry::Lua()->CallFunction("LuaGame.CheckVersion");
}

void ProcedureCheckVersion::Check(const CustomVersion* version) {
    if (SkipsUpdate())
        return InitResourceComplete();
    if (!version)
        throw Error("The version check needs a CustomVersion");
    framework::Resources& resources = *GameEntry::Resource();
    // The record is unsigned whoever hands it over, so the address that it gives is held to the trust of its origin.
    const std::string address = version->ResourceUrl.value_or("");
    if (!address.empty() && !KeepsTrust(VersionRecordOrigin(), address))
        return framework::WriteError("The version record's ResourceUrl is not reached as safely as the record:{}",
                                     address);
    resources.updatePrefix = address;
    m_PreloadResourceGroups = version->PreloadResourceGroups.value_or(std::vector<std::string>());
    if (resources.IsListUpToDate(version->InternalResourceVersion))
        return InitResourceComplete();

    resources.UpdateList(
        {version->VersionListLength, version->VersionListHashCode, version->VersionListZipLength,
         version->VersionListZipHashCode},
        [self = Ref(this)] { self->InitResourceComplete(); },
        [](const std::string& address, const std::string& error) { framework::WriteError("{}:{}", error, address); });
}

void ProcedureCheckVersion::OnUpdate(float, float) {
    if (!m_LatestVersionComplete)
        return;
    if (SkipsUpdate())
        return Machine().ChangeTo<ProcedureEnterGame>();
    Machine().data.Set(ProcedureUpdateResource::PreloadResourceGroupsKey, Value::Box(m_PreloadResourceGroups));
    Machine().ChangeTo<ProcedureUpdateResource>();
}

void ProcedureEnterGame::OnEnter() {
    const auto onProgress = [self = Ref(this)](float progress) {
        if (progress >= 1)
            LuaEventArgs::Post(self, LuaEventArgs::UpdateComplete);
    };
    if (SkipsUpdate())
        return onProgress(1);
    GameEntry::Resource()->InitLuaResourceAfterUpdate(
        onProgress, {{"Game", OfThisBuild("encodeLua/lua/Game")}, {"message", OfThisBuild("encodeLua/lua/message")}});
}

}  // namespace host
