/*
 * Prepares the process when the controller wakes, passes application events on to Lua, and runs
 * the scripts' web requests. Stored data is wiped first, if this package version has not done so
 * yet, so that nothing set up afterwards is lost to it. Events go through `TellScripts`, whose
 * result says whether the scripts were running; a deep link that comes too early is kept in
 * `deepLink` instead.
 */
#include "host/startup/CGameMain.h"

#include "engine/device/Android.h"
#include "engine/device/Device.h"
#include "engine/net/Web.h"
#include "engine/render/Screen.h"
#include "host/base/GameEntry.h"
#include "host/base/ProjectSetting.h"
#include "host/base/ScriptLog.h"
#include "host/script/LuaComponent.h"
#include "host/startup/Init.h"
#include "host/util/FileOperations.h"
#include "host/util/WXPlayerPrefs.h"

namespace host {

using namespace engine;

namespace {

// The mark is a preference named after the version: for version 12 it is `Clear12`. `DeleteAll`
// also removes the marks of other versions. The new mark is written only after the folder has been
// emptied, so a failure leaves it unset.
void WipeOncePerPackage() {
    const std::string key = fmt::format("Clear{}", ProjectSetting::instance().packageVersion);
    if (!WXPlayerPrefs::GetString(key).empty())
        return;
    WXPlayerPrefs::DeleteAll();
    // `DeleteAll` has just erased the confirmation given in this run, so it is written again.
    if (host::Init::WasConfirmedInThisRun())
        WXPlayerPrefs::SetInt(host::Init::ConfirmKey, 1);
    // A folder that cannot be emptied, such as a link planted in its place, is logged, and tried again next time.
    if (!Guarded(nullptr, [] { CLuaFunction::ClearFolder(The<Environment>().PersistentFolder()); }))
        return;
    WXPlayerPrefs::SetString(key, "1");
    WXPlayerPrefs::Save();  // at once, or a kill would have the next start wipe what this run downloads
}

/// False when the scripts are not running.
bool TellScripts(std::string_view function, const Value& argument) {
    const Ref<LuaComponent> lua = GameEntry::Lua();
    if (!lua || !lua->luaStart || !lua->HasState())
        return false;
    lua->CallFunction(function, {argument});
    return true;
}

}  // namespace

void CGameMain::Describe(TypeBuilder<CGameMain>& type) {
    type.Base<Component>()
        .Message<&CGameMain::onDeepLinkActivated>("onDeepLinkActivated")
        .Message<&CGameMain::SafeAreaDataCallBack>("SafeAreaDataCallBack");
}

void CGameMain::OnWake() {
    WipeOncePerPackage();
    The<Device>().onDeepLink.Add<&CGameMain::onDeepLinkActivated>(this);
    AndroidObject::Activity()->Call("GetSafeAreaData");
    The<Screen>().neverSleep = true;
    // `SetRenderScale` throws until this is set.
    renderPipelineAsset = &The<Screen>();
    errorFilePath = The<Environment>().PersistentFolder() + "/errorMail.png";
}

void CGameMain::OnDestroy() {
    // Asks only for a Lua state and not for `luaStart`, unlike `TellScripts`.
    if (const Ref<LuaComponent> lua = GameEntry::Lua(); lua && lua->HasState())
        lua->CallFunction("LuaGame.Destroy");
}

void CGameMain::OnApplicationPause(bool paused) {
    TellScripts("LuaCGameManager.OnApplicationPause", paused);
}

void CGameMain::OnApplicationFocus(bool focused) {
    TellScripts("LuaCGameManager.OnApplicationFocus", focused);
}

void CGameMain::OnApplicationQuit() {
    GameEntry::SaveSettings();
}

void CGameMain::onDeepLinkActivated(const std::string& url) {
    CLuaFunction::Log("拿到的深度连接：{}", url);
    if (!TellScripts("LuaCGameManager.HandlerDeepLink", url))
        deepLink = url;
}

void CGameMain::ShowModal(std::string_view, std::string_view, std::string_view, std::string_view,
                          OnShowModalHandler sure, OnShowModalHandler cancel) {
    mSureHandler = std::move(sure);
    mCancelHandler = std::move(cancel);
}

void CGameMain::Get(std::string url, int timeout) {
    StartRoutine(RunGet(std::move(url), timeout));
}

// Overlapping requests share one handler, the one that is set when the answer arrives. It is
// copied before the call, so it may replace itself through `SetGetDataHandler`. A 404 with a page
// reports false together with the page's body; a lost connection reports false with the error
// text.
Routine CGameMain::RunGet(std::string url, int timeout) {
    WebRequest request(std::move(url), timeout);
    request.longestAnswer = WebRequest::LongestForScripts;
    const WebResponse response = co_await Fetch(std::move(request));
    const bool answered = response.Succeeded() || response.result == WebResponse::Result::HttpError;
    if (const OnGetDataHandler handler = mGetDataHandler)
        handler(response.Succeeded(), answered ? response.body : response.error);
}

}  // namespace host
