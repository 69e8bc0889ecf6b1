#pragma once

#include "services/bridges/Bridge.h"
#include "services/sdk/Results.h"

namespace services {

using OnAdCallBack = std::function<void(Text placeID, Text data)>;

/// The scripts' door to the service SDK. An operation returns at once, and its outcome reaches the success or the
/// failure callback as the JSON of a `CommonResultData`. One that the manager does not outlive is not answered.
class CorvaneManager final : public host::MonoSingleton<CorvaneManager>, public ResultRelay {
public:
    static constexpr const char* FullName = "Script.CSToLua.FLQ.CorvaneManager";

    /// Only `mReward`, `mRewardVideoAdClose` and `mRewardVideoAdPlayFail` are ever called.
    struct AdCallBacks {
        OnAdCallBack mRewardVideoAdLoadSuccess;
        OnAdCallBack mRewardVideoAdLoadFail;
        OnAdCallBack mRewardVideoAdPlayStart;
        OnAdCallBack mRewardVideoAdPlayEnd;
        OnAdCallBack mRewardVideoAdPlayFail;
        OnAdCallBack mRewardVideoAdClose;
        OnAdCallBack mRewardVideoAdClick;
        OnAdCallBack mReward;
    };

    /// Registers a tracker for the analytics receiver, each time it is called.
    void InitSDK();
    void CoreLogin() { StartRoutine(RunLogin()); }
    /// Records a login that has happened elsewhere: "app", "wechat" or "zijie".
    void LoginSuccess(Text flag, Text uid, Text openID);
    void GetShareContent(int shareid) { StartRoutine(RunShareQuery(shareid)); }
    void GetServerUUID() { StartRoutine(RunServerQuery()); }
    std::string GetLaunchOptionsJsonData() const;

    void QueryProducts() { StartRoutine(RunProductQuery()); }
    void RequestPay(Text productId, int count) { StartRoutine(RunProductPayment(productId, count)); }
    void JustPay(int buyQuantity, Text outTradeNo, Text zoneId, bool showMessageCard, Text sendMessageTitle,
                 Text sendMessageImg, bool isSupportMidasPayment);
    void QueryPendingOrder() { StartRoutine(RunOrderQuery()); }
    void ConfirmPurchase(Text orderId) { StartRoutine(RunConfirmation(orderId)); }

    void InitWeChatMiniADSDK(Text /*adID*/) {}
    void SetRewardVideoCallBack(OnAdCallBack loadSuccess, OnAdCallBack loadFail, OnAdCallBack playStart,
                                OnAdCallBack playEnd, OnAdCallBack playFail, OnAdCallBack close, OnAdCallBack click,
                                OnAdCallBack reward);
    void ShowRewardedVideoAd(Text placeID, Text flag) { StartRoutine(RunAd(placeID, flag)); }

private:
    using Payment = std::function<engine::Task<Corvane::OperationResult>()>;

    engine::Routine RunLogin();
    engine::Routine RunShareQuery(int shareid);
    engine::Routine RunServerQuery();
    engine::Routine RunProductQuery();
    engine::Routine RunProductPayment(std::string productId, int count);
    engine::Routine RunDirectPayment(Payment pay, std::string outTradeNo, int buyQuantity);
    engine::Routine RunOrderQuery();
    engine::Routine RunConfirmation(std::string orderId);
    engine::Routine RunAd(std::string placeID, std::string flag);

    void Succeed(Text flag, Text data = {}, Text message = {});
    void Fail(Text flag, Text data = {}, Text message = {});

    std::string mPlatformStr;
};

/// Logs the outcome of a query for the share contents.
void LogShareContents(const Corvane::GetShareContentResult& result);

}  // namespace services
