/*
 * Carries out the shop's backend requests and hands payments to the platform adapter. The product,
 * order and confirmation calls post to the backend and return either the payload they could read
 * or a failure with the reply's text. Payments bypass the backend here and need the adapter that
 * `Core::Init` has stored.
 */
#include "services/sdk/IAPManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Strings.h"
#include "services/sdk/Core.h"

namespace services::Corvane::IAP {
namespace {

using namespace engine;

Platform& Adapter() {
    if (!The<Core>().RunningPlatform)
        throw Error(Core::NotInitialized);
    return *The<Core>().RunningPlatform;
}

// The device's platform name is compared in lower case, so "iOS" and "ios" count alike. Android on
// WeChat gives `WeChatMiniGameV2`, while iOS on ByteDance gives `WeChatNative`.
PayMethod ChoosePayMethod(const Information& state) {
    if (!state.Device().platform)
        throw Error("The device record names no platform");
    const std::string device = ToLower(*state.Device().platform);
    const bool ios = device == "ios";
    // Any other device name, such as "mac", gets this method whatever `RunningPlatform` says.
    if (!ios && device != "android" && device != "windows")
        return PayMethod::WeChatJSAPI;
    switch (state.RunningPlatform) {
        case ERunningPlatform::WeChat: return ios ? PayMethod::WeChatJSAPI : PayMethod::WeChatMiniGameV2;
        case ERunningPlatform::ByteDance: return ios ? PayMethod::WeChatNative : PayMethod::ByteDance;
    }
    // Reached only when `RunningPlatform` holds a value outside its two enumerators.
    return PayMethod::Invalid;
}

}  // namespace

Task<QueryShopProductsResult> IAPManager::QueryShopProducts() {
    const Reply reply = co_await PostToBackend("/default/product/getProductList", ValueMap());
    if (const auto products = reply.PayloadOf<std::vector<ShopProductInfo>>())
        co_return {Success("success"), *products};
    co_return {Failure(reply.text)};
}

Task<QueryPendingOrderResult> IAPManager::QueryPendingOrder() {
    // The number is taken before the wait. If query 1 is still waiting when query 2 starts, the
    // counter stands at 2, so a delivered reply to query 1 is discarded and that to query 2 is
    // used.
    const int index = ++The<IAPManager>().QueryPendingOrderRequestIndex;
    const ValueMap body{{"openid", The<Information>().OpenId}};
    const Reply reply = co_await PostToBackend("/default/product/getUserOrders", body);
    if (reply.delivered && index != The<IAPManager>().QueryPendingOrderRequestIndex)
        co_return {Failure("查询待处理订单失败:重复查询")};
    if (const auto orders = reply.PayloadOf<PendingOrderData>())
        co_return {Success("success"), orders->paidList};
    co_return {Failure(reply.text)};
}

Task<ConfirmPurchaseResult> IAPManager::ConfirmPurchase(std::string orderId) {
    const ValueMap body{{"openid", The<Information>().OpenId}, {"orderId", orderId}};
    const Reply reply = co_await PostToBackend("/default/product/finishOrder", body);
    if (const auto granted = reply.PayloadOf<RespConfirmPurchase>())
        co_return {Success("success"), granted->itemList};
    co_return {Failure(reply.text)};
}

// Returns the unjudged reply because `PlaceOrder` is a template that reads the envelope into its
// caller's type. The log line below therefore means only that the reply was delivered;
// `PlaceOrder` still tests the code.
Task<Reply> IAPManager::PostOrder(std::string productId, int amount) {
    const ReqPlaceOrder order{The<Information>().OpenId, productId, amount, ChoosePayMethod(The<Information>())};
    const Reply reply = co_await PostToBackend("/default/product/createOrder", RecordToValue(order));
    if (reply.delivered)
        LogInfo("下单成功:{}", reply.text);
    co_return reply;
}

Task<OperationResult> IAPManager::RequestPay(std::string productId, int amount, std::string zoneId) {
    // A plain function rather than a coroutine: `Adapter()` runs during the call, and the
    // adapter's own task is passed straight on.
    return Adapter().RequestPay(std::move(productId), amount, std::move(zoneId));
}

Task<OperationResult> IAPManager::JustPay(int buyQuantity, std::string outTradeNo, std::string zoneId,
                                          bool showMessageCard, std::string sendMessageTitle,
                                          std::string sendMessageImg, bool isSupportMidasPayment) {
    return Adapter().JustPay(buyQuantity, std::move(outTradeNo), std::move(zoneId), showMessageCard,
                             std::move(sendMessageTitle), std::move(sendMessageImg), isSupportMidasPayment);
}

}  // namespace services::Corvane::IAP
