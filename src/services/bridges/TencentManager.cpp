/*
 * Sends login, payment, sharing and customer-service requests to the Android activity, except that
 * a WeChatFLQ build pays through CorvaneManager. InitTencentSDK has to run first, since it stores
 * the activity the other calls go through. Native results come back as the messages registered in
 * Describe. Share contents take another path: a coroutine asks the SDK and keeps the answer in
 * contents.
 */
#include "services/bridges/TencentManager.h"

#include "host/base/AppConst.h"
#include "host/base/ScriptLog.h"
#include "services/bridges/CorvaneManager.h"
#include "services/sdk/Utils.h"

namespace services {
namespace {

using host::AppConst;
using host::UnpackMode;
using host::CLuaFunction::Log;

bool RunsInsideWeChat() {
    return BuildMode() == UnpackMode::WeChat || BuildMode() == UnpackMode::WeChatFLQ;
}

}  // namespace

void TencentManager::Describe(engine::TypeBuilder<TencentManager>& type) {
    type.Base<Component>()
        .Message<&TencentManager::CommonSuccessListenerCallBack>("CommonSuccessListenerCallBack")
        .Message<&TencentManager::CommonFailListenerCallBack>("CommonFailListenerCallBack");
}

void TencentManager::InitTencentSDK(const CommonResultListenerCallBack& /*callBack*/) {
    if (AppConst::IsEngineEditor() || RunsInsideWeChat() || !AppConst::IsAndroid())
        return;
    // Meant to be reached once, since each call of CorvaneManager::InitSDK registers another
    // tracker.
    CorvaneManager::instance().InitSDK();
    mAndroidTencent.object = engine::AndroidObject::Activity();
    Log("安卓初始化");
    mAndroidTencent.Call("InitTencentSDK", {mWechatAppID, mQQAppID});
}

void TencentManager::SetCommonResultListenerCallBack(CommonResultListenerCallBack success,
                                                     CommonResultListenerCallBack fail) {
    ShareCallBacksIn(UnpackMode::WeChatFLQ, std::move(success), std::move(fail));
}

void TencentManager::CommonSuccessListenerCallBack(Text message) {
    Log("原生回调成功：");
    if (mCommonSuccessListenerCallBack)
        Log("往Lua回调：{}", message);
    Notify(mCommonSuccessListenerCallBack, message);
}

void TencentManager::StartLoginTencent(Text platform, Text scope, Text state, Unused) {
    if (!AppConst::IsWebgl())
        mAndroidTencent.Call("StartLoginTencent", {platform, scope, state});
}

void TencentManager::StartPay(Text platform, Text orderStr, int count, Text zoneId, bool showMessageCard,
                              Text sendMessageTitle, Text sendMessageImg, bool isSupportMidasPayment) {
    // In WeChatFLQ mode orderStr serves as the outTradeNo and count as the buy quantity. Plain
    // WeChat mode does nothing. Other modes send the platform and order string alone, so the zone
    // and message-card arguments have no effect there.
    if (BuildMode() == UnpackMode::WeChatFLQ)
        CorvaneManager::instance().JustPay(count, orderStr, zoneId, showMessageCard, sendMessageTitle, sendMessageImg,
                                           isSupportMidasPayment);
    else if (!RunsInsideWeChat())
        mAndroidTencent.Call("StartPay", {platform, orderStr});
}

void TencentManager::ShareText(Text platform, Unused, Unused, Unused, Text jsonStr, Unused, Unused, Unused) {
    if (!RunsInsideWeChat())
        mAndroidTencent.Call("ShareText", {platform, jsonStr});
}

void TencentManager::OpenCustomerServiceChat(Text platform, Text strUrl, Text strCorpId, Unused, Unused, Unused,
                                             Unused) {
    // The activity takes strCorpId before strUrl, the reverse of this method's own parameters.
    mAndroidTencent.Call("OpenCustomerServiceChat", {platform, strCorpId, strUrl});
}

engine::Routine TencentManager::QueryShareContent() {
    const Corvane::GetShareContentResult result = co_await Corvane::Utils::GetShareContent();
    LogShareContents(result);
    // A failed query leaves the earlier list in place. The list changes only when the awaited
    // answer arrives, not when GetShareContent returns.
    if (result.success)
        contents = result.contents;
}

}  // namespace services
