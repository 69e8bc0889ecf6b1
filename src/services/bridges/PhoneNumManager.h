#pragma once

#include "services/Settings.h"
#include "services/bridges/Bridge.h"

namespace services {

/// The bridge to the one-click phone-number login and its SMS fallback. Its calls are dropped until `InitSDK` has taken
/// the activity. Keys and tokens are never logged.
class PhoneNumManager final : public host::MonoSingleton<PhoneNumManager> {
public:
    using TokenCallBack = std::function<void(Text)>;

    static void Describe(engine::TypeBuilder<PhoneNumManager>& type);

    void InitSDK();
    /// 1 takes the one-click token, 2 the token of an SMS login, and 3 hears that the player chose SMS.
    void SetTokenResultListenerCallBack(int tokenType, TokenCallBack callback);

    void CheckEnvAvailable(int type) { mAndroidPhoneNum.Call("CheckEnvAvailable", {type}); }
    void GetLoginToken(int timeout) { mAndroidPhoneNum.Call("getLoginToken", {timeout}); }
    void AccelerateLoginPage(int timeout) { mAndroidPhoneNum.Call("accelerateLoginPage", {timeout}); }
    void QuitLoginPage() { mAndroidPhoneNum.Call("quitLoginPage"); }
    void InitSmsAuthHelper(Text sCode) { mAndroidPhoneNum.Call("InitSmsAuthHelper", {sCode}); }
    void SendVerifyCode(int countryCode, Text phoneNum) {
        mAndroidPhoneNum.Call("sendVerifyCode", {countryCode, phoneNum});
    }
    /// Throws when the expiry is not a decimal integer.
    void UpdateCodeToken(Text expirdTime, Text bizToken, Text stsToken, Text keyID, Text keySecret);

    /// The Android side's answers.
    void TokenResultListenerCallBack(Text message);
    void SendVerifyCodeResult(Text token);
    void ChangeToCodeLogin();

    std::string mAndroidKey = Setting("mAndroidKey");
    std::string mIosKey = Setting("mIosKey");

private:
    TokenCallBack mTokenResultListenerCallBack;
    TokenCallBack mCodeTokenResultListenerCallBack;
    TokenCallBack mChangeCodeLoginCallBack;
    AndroidLink mAndroidPhoneNum;
};

}  // namespace services
