#pragma once

#include "services/sdk/Backend.h"
#include "services/sdk/ShopRecords.h"

namespace services::Corvane::IAP {

/// The shop: its products and orders at the backend, and the payments that the platform adapter makes.
class IAPManager {
public:
    static engine::Task<QueryShopProductsResult> QueryShopProducts();
    /// Fails when a later query has been started meanwhile.
    static engine::Task<QueryPendingOrderResult> QueryPendingOrder();
    static engine::Task<ConfirmPurchaseResult> ConfirmPurchase(std::string orderId);

    /// Throws, sending nothing, when the device record names no platform.
    template <class T>
    static engine::Task<PlaceOrderResult<T>> PlaceOrder(std::string productId, int amount) {
        const Reply reply = co_await PostOrder(std::move(productId), amount);
        const auto envelope = reply.delivered ? reply.template Envelope<PlaceOrderResult<T>>() : std::nullopt;
        PlaceOrderResult<T> result = envelope ? envelope->data : PlaceOrderResult<T>();
        result.success = envelope && envelope->code == 0;
        if (!result.success) {
            result.message = "下单失败:" + reply.text;
            result.orderId.clear();
        }
        co_return result;
    }

    /// Without a platform adapter these two throw at the call itself.
    static engine::Task<OperationResult> RequestPay(std::string productId, int amount, std::string zoneId);
    static engine::Task<OperationResult> JustPay(int buyQuantity, std::string outTradeNo, std::string zoneId,
                                                 bool showMessageCard, std::string sendMessageTitle,
                                                 std::string sendMessageImg, bool isSupportMidasPayment);

    /// In `The<IAPManager>()`.
    std::string CustomerServiceTitle;
    std::string CustomerServiceImage;
    std::string OfferId;
    int QueryPendingOrderRequestIndex = 0;

private:
    static engine::Task<Reply> PostOrder(std::string productId, int amount);
};

}  // namespace services::Corvane::IAP
