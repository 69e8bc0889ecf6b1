#pragma once

#include <optional>
#include <vector>

#include "services/Settings.h"
#include "services/bridges/Bridge.h"
#include "services/sdk/Results.h"

namespace engine {
class Font;
}

namespace services {

/// The bridge to WeChat and QQ, through the app's Android activity. Its calls are dropped until `InitTencentSDK` has
/// taken the activity, which it does only in an Android app.
class TencentManager final : public host::MonoSingleton<TencentManager>, public ResultRelay {
public:
    static void Describe(engine::TypeBuilder<TencentManager>& type);

    void InitTencentSDK(const CommonResultListenerCallBack& callBack = {});
    void SetCommonResultListenerCallBack(CommonResultListenerCallBack success, CommonResultListenerCallBack fail);
    void CommonSuccessListenerCallBack(Text message);

    void StartLoginTencent(Text platform, Text scope, Text state, Unused flag);
    void StartPay(Text platform, Text orderStr, int count, Text zoneId, bool showMessageCard, Text sendMessageTitle,
                  Text sendMessageImg, bool isSupportMidasPayment);
    void ShareText(Text platform, Unused title, Unused imgUrl, Unused gameQuery, Text jsonStr, Unused imgUrlID,
                   Unused gamePath, Unused toCurGroup);
    void ShareImage(Text platform, Text jsonStr) { mAndroidTencent.Call("ShareImage", {platform, jsonStr}); }
    void ShareLink(Text platform, Text jsonStr) { mAndroidTencent.Call("ShareLink", {platform, jsonStr}); }
    void OpenWeChatApp() { mAndroidTencent.Call("OpenWeChatApp"); }
    void OpenCustomerServiceChat(Text platform, Text strUrl, Text strCorpId, Unused showMessageCard,
                                 Unused sendMessageTitle, Unused sendMessagePath, Unused sendMessageImg);
    /// Fills `contents`.
    void GetShareContent(Unused /*extraParams*/) { StartRoutine(QueryShareContent()); }
    bool IsWechatInstalled() const { return true; }

    // These belong to the mini-game host platforms, and do nothing in an app.
    void SetWxFont(Unused /*text*/) {}
    void CleanAllFileCache() {}
    void HideUserInfoButton() {}
    void QuitWeChatMini() {}
    void RestartMiniProgram(Unused /*pathStr*/) {}
    void SetEnableDebug(Unused /*enable*/) {}
    void SetClipboardData(Unused /*str*/) {}
    void GetClipboardData() {}
    void SetGameClubButtonState(Unused /*type*/) {}
    void WriteFile(Unused /*path*/, Unused /*content*/) {}
    void CreateDirectory(Unused /*dir*/, Unused /*envPath*/) {}
    void SetSyncReadCacheEnabled(Unused /*enabled*/) {}
    void OpenCustomerServiceConversation() {}
    void CreateUserInfoButton(Unused /*platform*/) {}
    void CheckSession(Unused /*platform*/) {}
    void GetUserInfo(Unused /*platform*/) {}
    void GetSubscriptionsSetting(Unused /*platform*/) {}
    void RequestSubscribeMessage(Unused /*platform*/, Unused /*sID*/) {}
    void ShareScreenshot() {}
    void ReportScene(double /*sceneID*/, double /*costTime*/) {}
    void ReadFile(Unused /*path*/, Unused /*encoding*/ = {}) {}
    std::optional<std::string> ReadFileSync(Unused /*path*/) const { return std::nullopt; }
    std::string ReadFileSync(Unused /*path*/, Unused /*encoding*/) const { return {}; }
    std::string GetDirectAdStatusSync() const { return {}; }

    engine::Routine StartTimer() const { co_await engine::Seconds(delayTime); }

    std::string mWechatAppID = Setting("mWechatAppID");
    std::string mQQAppID = Setting("mQQAppID");
    std::string universalLink = Setting("universalLink");
    std::shared_ptr<engine::Font> mWxFont;
    std::vector<Corvane::ShareContent> contents;
    float delayTime = 5;
    bool haveOnTouchEnd = false;

private:
    engine::Routine QueryShareContent();

    AndroidLink mAndroidTencent;
};

}  // namespace services
