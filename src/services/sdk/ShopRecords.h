/*
 * Plain records for placing orders, listing paid ones, confirming purchases and describing
 * products. A record with a Fields function gives a visitor each of its members under its key;
 * `self` is deduced, so one list serves both a const record being written and a mutable one being
 * filled. The records derived from OperationResult have no Fields: they pair an outcome with a
 * list for the caller.
 */
#pragma once

#include <string>
#include <vector>

#include "services/sdk/Results.h"

/// What the shop's operations exchange with the backend.
namespace services::Corvane::IAP {

// The values are set by hand and leave gaps, so a new method needs an explicit one: an entry added
// after WeChat = 2 without a value would silently become 3.
enum class PayMethod {
    Invalid = 0,
    WeChatJSAPI = 1,
    WeChat = 2,
    WeChatNative = 4,
    AliPay = 10,
    ByteDance = 40,
    WeChatMiniGame = 50,
    WeChatMiniGameV2 = 51,
    QQ = 60,
    MeiTuan = 80,
};

struct ReqPlaceOrder {
    static void Fields(auto& self, auto visit) {
        visit("openid", self.openid);
        visit("productId", self.productId);
        visit("productNum", self.productNum);
        visit("paymentMode", self.paymentMode);
    }

    std::string openid;
    std::string productId;
    int productNum = 0;
    // An order whose caller picks no method carries 0, which stands for no real way to pay.
    PayMethod paymentMode = PayMethod::Invalid;
};

// Carries its own success flag and message as visited fields instead of deriving from
// OperationResult, so it has no `code`. T must be default-constructible for `param{}`.
template <class T>
struct PlaceOrderResult {
    static void Fields(auto& self, auto visit) {
        visit("success", self.success);
        visit("message", self.message);
        visit("orderId", self.orderId);
        visit("param", self.param);
    }

    bool success = false;
    std::string message;
    std::string orderId;
    T param{};
};

struct OrderInformation {
    static void Fields(auto& self, auto visit) {
        visit("orderId", self.orderId);
        visit("productId", self.productId);
        visit("productNum", self.productNum);
    }

    std::string orderId;
    std::string productId;
    int productNum = 0;
};

struct PendingOrderData {
    static void Fields(auto& self, auto visit) { visit("paidList", self.paidList); }

    std::vector<OrderInformation> paidList;
};

struct AssetChangeInformation {
    static void Fields(auto& self, auto visit) {
        visit("itemId", self.itemId);
        visit("itemNum", self.itemNum);
        visit("addItem", self.addItem);
    }

    std::string itemId;
    int itemNum = 0;
    int addItem = 0;
};

struct RespConfirmPurchase {
    static void Fields(auto& self, auto visit) { visit("itemList", self.itemList); }

    std::vector<AssetChangeInformation> itemList;
};

struct ProductItem {
    static void Fields(auto& self, auto visit) {
        visit("itemId", self.itemId);
        visit("itemNum", self.itemNum);
        visit("itemName", self.itemName);
    }

    std::string itemId;
    int itemNum = 0;
    std::string itemName;
};

struct ShopProductInfo {
    static void Fields(auto& self, auto visit) {
        visit("productId", self.productId);
        visit("productName", self.productName);
        visit("price", self.price);
        visit("productDesc", self.productDesc);
        visit("productType", self.productType);
        visit("itemList", self.itemList);
    }

    std::string productId;
    std::string productName;
    // A whole number of hundredths of a yuan: 600 is 6.00 yuan.
    int price = 0;  ///< in fen
    std::string productDesc;
    int productType = 0;  ///< 1 may be bought only once
    std::vector<ProductItem> itemList;
};

struct MidasPayOption {
    int buyQuantity = 0;
    std::string outTradeNo;
};

// An empty list can mean that nothing is pending or that the query failed, so `success` has to be
// read first.
struct QueryPendingOrderResult : OperationResult {
    std::vector<OrderInformation> paidList;
};

struct ConfirmPurchaseResult : OperationResult {
    std::vector<AssetChangeInformation> itemList;
};

struct QueryShopProductsResult : OperationResult {
    std::vector<ShopProductInfo> products;
};

}  // namespace services::Corvane::IAP
