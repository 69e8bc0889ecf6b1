/*
 * Passes phone-number login requests to the Android activity and hands its answers to stored
 * callbacks. The answers arrive as the three messages registered in Describe, and each goes to the
 * callback in its own slot. A callback therefore has to be set before the request whose answer it
 * is to receive.
 */
#include "services/bridges/PhoneNumManager.h"

#include "engine/core/Strings.h"
#include "host/base/AppConst.h"

namespace services {

using engine::LogInfo;

void PhoneNumManager::Describe(engine::TypeBuilder<PhoneNumManager>& type) {
    type.Base<Component>()
        .Message<&PhoneNumManager::TokenResultListenerCallBack>("TokenResultListenerCallBack")
        .Message<&PhoneNumManager::SendVerifyCodeResult>("SendVerifyCodeResult")
        .Message<&PhoneNumManager::ChangeToCodeLogin>("ChangeToCodeLogin");
}

void PhoneNumManager::InitSDK() {
    if (host::AppConst::IsEngineEditor() || !host::AppConst::IsAndroid())
        return;
    mAndroidPhoneNum.object = engine::AndroidObject::Activity();
    LogInfo("安卓初始化");
    mAndroidPhoneNum.Call("InitPhoneNumSdk", {mAndroidKey});
}

void PhoneNumManager::SetTokenResultListenerCallBack(int tokenType, TokenCallBack callback) {
    // The slot is the type less one, so type 3 reaches index 2, mChangeCodeLoginCallBack. Types
    // outside 1 to 3 are ignored and leave the callbacks set earlier in place.
    const std::array slots{&mTokenResultListenerCallBack, &mCodeTokenResultListenerCallBack, &mChangeCodeLoginCallBack};
    if (tokenType >= 1 && tokenType <= std::ssize(slots))
        *slots[tokenType - 1] = std::move(callback);
}

void PhoneNumManager::UpdateCodeToken(Text expirdTime, Text bizToken, Text stsToken, Text keyID, Text keySecret) {
    // Comes before the parse, so without an activity even a malformed expiry is dropped quietly
    // instead of throwing.
    if (!mAndroidPhoneNum.object)
        return;
    const auto expiry = engine::ParseNumber<std::int64_t>(engine::Trim(expirdTime));
    if (!expiry)
        throw engine::Error("The expiry is not a decimal integer");
    mAndroidPhoneNum.Call("updateToken", {*expiry, bizToken, stsToken, keyID, keySecret});
}

void PhoneNumManager::TokenResultListenerCallBack(Text message) {
    LogInfo("一键登录：");
    Notify(mTokenResultListenerCallBack, message);
}

void PhoneNumManager::SendVerifyCodeResult(Text token) {
    LogInfo("短信登录回调：");
    Notify(mCodeTokenResultListenerCallBack, token);
}

void PhoneNumManager::ChangeToCodeLogin() {
    LogInfo("切换到短信登录");
    Notify(mChangeCodeLoginCallBack, "");
}

}  // namespace services
