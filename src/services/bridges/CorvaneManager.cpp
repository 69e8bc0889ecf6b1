#include "services/bridges/CorvaneManager.h"

#include "host/base/ScriptLog.h"
#include "host/util/JsonUtil.h"
#include "services/Settings.h"
#include "services/analytics/EventTrackers.h"
#include "services/bridges/TencentManager.h"
#include "services/sdk/AdManager.h"
#include "services/sdk/Core.h"
#include "services/sdk/IAPManager.h"
#include "services/sdk/Utils.h"

namespace services {

using namespace Corvane;
using Analytics::AnalyticsManager;
using engine::Routine;
using engine::The;
using host::CLuaFunction::CurrentTimeStamp;
using host::CLuaFunction::Log;
using IAP::IAPManager;

void CorvaneManager::Succeed(Text flag, Text data, Text message) {
    CommonSuccessListenerCallBack(CommonResultData{mPlatformStr, flag, data, message}.ToJson());
}

void CorvaneManager::Fail(Text flag, Text data, Text message) {
    CommonFailListenerCallBack(CommonResultData{mPlatformStr, flag, data, message}.ToJson());
}

void CorvaneManager::InitSDK() {
    auto& receiver = The<Analytics::ReceiverEventTracker::State>();
    receiver.AppId = Setting("AnalyticsAppId");
    receiver.EncryptVersion = 0;
    receiver.EncryptPublicKey = Setting("EncryptPublicKey");
    AnalyticsManager::AddEventTracker(std::make_shared<Analytics::ReceiverEventTracker>());
}

Routine CorvaneManager::RunLogin() {
    constexpr double LoginScene = 1008;
    const auto trackStep = [](int step) { AnalyticsManager::Track("login_process", {{"login_process_step", step}}); };
    trackStep(0);
    const double start = CurrentTimeStamp(true);
    const LoginResult result = co_await Core::Login();
    if (!result.success) {
        Log("登录失败: Code:{0} Msg:{1}", result.code, result.message);
        co_return Fail("login", "", result.message);
    }
    Log("登录成功: UserId: {0}", The<Information>().UID);
    trackStep(1);
    TencentManager::instance().ReportScene(LoginScene, CurrentTimeStamp(true) - start);
    Succeed("login");
}

void CorvaneManager::LoginSuccess(Text flag, Text uid, Text openID) {
    if (flag != "app" && flag != "wechat" && flag != "zijie")
        return;
    Information& state = The<Information>();
    Log("flag:{}uid:{}", flag, state.UID);
    if (flag != "app")
        state.OpenId = openID;
    state.UID = uid;
    state.Nickname.clear();
    state.Avatar.clear();
    AnalyticsManager::SetUserId(uid);
    Log("设置UserID:{}", state.UID);
    Core::TrackLogin(0, "");
}

void LogShareContents(const GetShareContentResult& result) {
    if (result.success)
        Log("分享内容:({0}条)", result.contents.size());
    else
        Log("获取分享内容失败:({0})", result.message);
}

Routine CorvaneManager::RunShareQuery(int shareid) {
    const GetShareContentResult result = co_await Utils::GetShareContent();
    LogShareContents(result);
    for (const ShareContent& content : result.contents) {
        Log("分享ID:{0} 标题:{1}", content.shareid, content.title);
        if (shareid == 0)
            Fail("shareContent", std::to_string(content.shareid));
        else if (shareid == content.shareid)
            Succeed("shareContent", std::to_string(content.shareid));
    }
}

Routine CorvaneManager::RunServerQuery() {
    const std::string id = co_await Utils::GetServerUUID();
    Succeed("serverUUID", id);
    Log("Server UUID: {}", id);
}

std::string CorvaneManager::GetLaunchOptionsJsonData() const {
    return host::JsonUtil::toJson(The<Information>().LaunchOptions);
}

Routine CorvaneManager::RunProductQuery() {
    const IAP::QueryShopProductsResult result = co_await IAPManager::QueryShopProducts();
    if (!result.success) {
        Log("查询商品信息失败:{}", result.message);
        co_return Fail("queryShop");
    }
    Log("商品信息详情(数量:{0})", result.products.size());
    for (const IAP::ShopProductInfo& product : result.products) {
        Log("商品ID:{0} 名称:{1} 价格:{2}分 类型:{3}", product.productId, product.productName, product.price,
            product.productType == 1 ? "限购一次" : "普通商品");
        Succeed("queryShop");
    }
}

Routine CorvaneManager::RunProductPayment(std::string productId, int count) {
    const OperationResult result = co_await IAPManager::RequestPay(productId, count, "1");
    if (result.success) {
        Log("尝试购买[{0}]: Code:{1} Msg:{2}", productId, result.code, result.message);
        Succeed("pay", productId, result.message);
    } else {
        Log("尝试购买[{0}]失败: Code:{1} Msg:{2}", productId, result.code, result.message);
        Fail("pay", result.message);
    }
}

void CorvaneManager::JustPay(int buyQuantity, Text outTradeNo, Text zoneId, bool showMessageCard, Text sendMessageTitle,
                             Text sendMessageImg, bool isSupportMidasPayment) {
    const Payment pay = std::bind_front(IAPManager::JustPay, buyQuantity, outTradeNo, zoneId, showMessageCard,
                                        sendMessageTitle, sendMessageImg, isSupportMidasPayment);
    StartRoutine(RunDirectPayment(pay, outTradeNo, buyQuantity));
}

Routine CorvaneManager::RunDirectPayment(Payment pay, std::string outTradeNo, int buyQuantity) {
    const OperationResult result = co_await pay();
    if (result.success) {
        Log("尝试购买: [{0}] [{1}]Code:{2} Msg:{3}", outTradeNo, buyQuantity, result.code, result.message);
        Succeed("pay", "", result.message);
    } else {
        Log("尝试购买失败: [{0}] [{1}]Code:{2} Msg:{3}", outTradeNo, buyQuantity, result.code, result.message);
        Fail("pay", std::to_string(result.code), result.message);
    }
}

Routine CorvaneManager::RunOrderQuery() {
    const IAP::QueryPendingOrderResult result = co_await IAPManager::QueryPendingOrder();
    if (!result.success) {
        Log("查询待处理订单失败:{}", result.message);
        co_return Fail("queryPay", result.message);
    }
    Log("待处理订单(数量:{0})", result.paidList.size());
    for (const IAP::OrderInformation& order : result.paidList) {
        Log("订单ID:{0} 商品ID:{1} 数量:{2}", order.orderId, order.productId, order.productNum);
        Succeed("queryPay", order.orderId);
    }
}

Routine CorvaneManager::RunConfirmation(std::string orderId) {
    const IAP::ConfirmPurchaseResult result = co_await IAPManager::ConfirmPurchase(orderId);
    if (result.success) {
        Log("核销订单[{0}]成功", orderId);
        Succeed("confirmPay", orderId);
    } else {
        Log("核销订单[{0}]失败: Code:{1} Msg:{2}", orderId, result.code, result.message);
        Fail("confirmPay", orderId, result.message);
    }
}

void CorvaneManager::SetRewardVideoCallBack(OnAdCallBack loadSuccess, OnAdCallBack loadFail, OnAdCallBack playStart,
                                            OnAdCallBack playEnd, OnAdCallBack playFail, OnAdCallBack close,
                                            OnAdCallBack click, OnAdCallBack reward) {
    The<AdCallBacks>() = {loadSuccess, loadFail, playStart, playEnd, playFail, close, click, reward};
}

Routine CorvaneManager::RunAd(std::string placeID, std::string flag) {
    const Ad::ShowOption option{placeID, flag};
    const Ad::ShowResult result = co_await Ad::AdManager::showRewardedVideoAd(option);
    const AdCallBacks& slots = The<AdCallBacks>();
    if (result.gotReward) {
        Log("激励视频：获得奖励");
        Notify(slots.mReward, placeID, flag);
    } else if (result.played) {
        Log("激励视频：未看完关闭");
        Notify(slots.mRewardVideoAdClose, placeID, flag);
    } else {
        Log("激励视频：播放失败,{}", result.message);
        Notify(slots.mRewardVideoAdPlayFail, placeID, flag);
    }
}

}  // namespace services
