#pragma once

#include "services/Settings.h"
#include "services/bridges/Bridge.h"

namespace services {

/// The bridge to the ByteDance SDK. It mostly passes the game's analytics on, which it drops until `InitByteDance`.
class ByteDanceManager final : public host::MonoSingleton<ByteDanceManager>, public ResultRelay {
public:
    static constexpr std::string_view BridgeClass = "com.sendarol.manor.bytedance.ByteDanceBridge";

    static void Describe(engine::TypeBuilder<ByteDanceManager>& type);

    void InitByteDance(const CommonResultListenerCallBack& callBack);
    void SetCommonResultListenerCallBack(CommonResultListenerCallBack success, CommonResultListenerCallBack fail);
    /// Only in the build mode `ZiJieFLQ`, through the service manager.
    void StartPay(Unused platform, Text orderStr, int count, Text zoneId);

    void GetClipboardDataSuccess(bool success, Text str) { Reply(success, "clipboard", str); }
    void OnShareSuccess(const engine::ValueMap& /*result*/) { Reply(true, "share", "success"); }
    void OnShareFailed(Text /*errMsg*/) { Reply(false, "share", "fail"); }
    void OnShareCancelled() { Reply(false, "share", "cancel"); }

    void onEventRegister(Text channel, bool success) { Pass("onEventRegister", {channel, success}); }
    void setUserUniqueID(Text roleID) { Pass("setUserUniqueID", {roleID}); }
    void onEventPurchase(Text type, Text name, Text id, int num, Text channel, Text currency, bool success,
                         int amount) {
        Pass("onEventPurchase", {type, name, id, num, channel, currency, success, amount});
    }
    void onCustomEvent(Text eventName, Text jsonData) { Pass("onCustomEvent", {eventName, jsonData}); }
    void onGameAddiction(Text jsonData) { Pass("onGameAddiction", {jsonData}); }
    void adButtonClick(Text ad_type, Text ad_position_type, Text ad_position, Text otherParams) {
        Pass("adButtonClick", {ad_type, ad_position_type, ad_position, otherParams});
    }
    void adShow(Text ad_type, Text ad_position_type, Text ad_position, Text otherParams) {
        Pass("adShow", {ad_type, ad_position_type, ad_position, otherParams});
    }
    void adShowEnd(Text ad_type, Text ad_position_type, Text ad_position, Text result, Text otherParams) {
        Pass("adShowEnd", {ad_type, ad_position_type, ad_position, result, otherParams});
    }
    void levelUp(int lev, int get_exp, Text method, int aflev, Text otherParams) {
        Pass("levelUp", {lev, get_exp, method, aflev, otherParams});
    }
    void startPlay(Text ectype_name, Text otherParams) { Pass("startPlay", {ectype_name, otherParams}); }
    void endPlay(Text ectype_name, Text result, int duration, Text otherParams) {
        Pass("endPlay", {ectype_name, result, duration, otherParams});
    }
    void getCoins(Text coin_type, Text method, int coin_num, Text otherParams) {
        Pass("getCoins", {coin_type, method, coin_num, otherParams});
    }
    void costCoins(Text coin_type, Text method, int coin_num, Text otherParams) {
        Pass("costCoins", {coin_type, method, coin_num, otherParams});
    }
    void gameInitInfo(int lev, Text coin_type, int coin_left, Text otherParams) {
        Pass("gameInitInfo", {lev, coin_type, coin_left, otherParams});
    }
    void onEventAccessAccount(Text flag, bool success) { Pass("onEventAccessAccount", {flag, success}); }
    void onEventAccessPaymentChannel(Text flag, bool success) { Pass("onEventAccessPaymentChannel", {flag, success}); }
    void onEventAddCart(Text type, Text name, Text id, int num, bool success) {
        Pass("onEventAddCart", {type, name, id, num, success});
    }
    void onEventAddToFavorite(Text type, Text name, Text id, int num, Unused /*virtually*/, Unused /*virtuallyType*/,
                              Unused /*moneyType*/, bool success) {
        Pass("onEventAddToFavorite", {type, name, id, num, success});
    }
    void onEventCheckOut(Text type, Text name, Text id, int num, bool virtually, Text payChannel, Text moneyType,
                         bool success, int amount) {
        Pass("onEventCheckOut", {type, name, id, num, virtually, payChannel, moneyType, success, amount});
    }
    void onEventCreateGameRole(Text roleID) { Pass("onEventCreateGameRole", {roleID}); }
    void onEventLogin(Text type, bool success) { Pass("onEventLogin", {type, success}); }
    void onEventUpdateLevel(int lv) { Pass("onEventUpdateLevel", {lv}); }
    void onEventQuest(Text id, Text type, Text name, int count, bool state, Text des) {
        Pass("onEventQuest", {id, type, name, count, state, des});
    }

    // These belong to the mini-game host platform, and do nothing in an app.
    void StartLoginZiJie(Unused /*platform*/, Unused /*scope*/, Unused /*state*/, Unused /*flag*/) {}
    void ExitMiniProgram() {}
    void RestartMiniProgram(Unused /*pathStr*/) {}
    void CleanAllFileCache() {}
    void OpenCustomerServiceConversation() {}
    void PlaySound(Unused /*path*/) {}
    void SetClipboardData(Unused /*str*/) {}
    void GetClipboardData() {}
    void NavigateToScene() {}
    void GameRecordStart() {}
    void GameRecordStop() {}
    void CreateShortcut() {}
    void Share(Unused /*shareId*/, Unused /*channel*/, Unused /*title*/) {}
    void OnShareAppMessage(Unused /*shareId*/) {}
    void OffShareAppMessage() {}
    void RequestFeedSubscribe(Unused /*type*/, Unused /*scene*/, Unused /*sContentIDs*/, Unused /*isAllScene*/) {}
    void CheckFeedSubscribeStatus(Unused /*type*/, Unused /*scene*/, Unused /*isAllScene*/) {}
    void ReportScene(Unused /*sceneId*/, Unused /*costTime*/) {}
    void RequestSubscribeMessage(Unused /*sIds*/) {}
    void OnRecordStart() {}
    void OnRecordComplete(Unused /*path*/) {}
    void OnRecordError(Unused /*errCode*/, Unused /*errMsg*/) {}
    void OnRecordTimeout(Unused /*videoPath*/) {}
    bool IsEneterGameFromSiderBar(Unused /*callback*/) const { return false; }
    bool CanIUseSiderBar() const { return false; }
    bool CheckShortcut() const { return false; }
    std::string GetLaunchOptionsSync() const { return {}; }
    std::string GetSystemInfo() const { return {}; }
    std::string GetLaunchFrom() const { return {}; }
    std::string GetLocation() const { return {}; }

    std::string androidAppID = Setting("androidAppID");

private:
    static void Pass(std::string_view method, const engine::ValueList& arguments);
    void Reply(bool success, Text flag, Text data);
};

/// Shows its node only in the build mode `ZiJieFLQ`.
class ByteDanceUI final : public engine::Component {
public:
    void OnWake() override { Owner().SetActive(BuildMode() == host::UnpackMode::ZiJieFLQ); }
};

}  // namespace services
