#include "engine/ui/Font.h"
#include "host/base/SingletonBinding.h"
#include "services/Module.h"
#include "services/bridges/ALiManager.h"
#include "services/bridges/ByteDanceManager.h"
#include "services/bridges/CorvaneManager.h"
#include "services/bridges/PhoneNumManager.h"
#include "services/bridges/TencentManager.h"

namespace services {
namespace {

using binding::LuaState;
using engine::Value;
using host::SingletonClass;
using MaybeText = std::optional<std::string>;

void BindCorvaneManager(LuaState& lua) {
    using Slots = CorvaneManager::AdCallBacks;
    SingletonClass<CorvaneManager>(lua, CorvaneManager::FullName)
        .Method<&CorvaneManager::SetCommonResultListenerCallBack>("SetCommonResultListenerCallBack")
        .Method<&CorvaneManager::CommonSuccessListenerCallBack>("CommonSuccessListenerCallBack")
        .Method<&CorvaneManager::CommonFailListenerCallBack>("CommonFailListenerCallBack")
        .Method<&CorvaneManager::InitSDK>("InitSDK")
        .Method<&CorvaneManager::CoreLogin>("CoreLogin")
        .Method<&CorvaneManager::GetShareContent>("GetShareContent")
        .Method<&CorvaneManager::QueryProducts>("QueryProducts")
        .Method<&CorvaneManager::RequestPay>("RequestPay")
        .Method<&CorvaneManager::JustPay>("JustPay")
        .Method<&CorvaneManager::QueryPendingOrder>("QueryPendingOrder")
        .Method<&CorvaneManager::ConfirmPurchase>("ConfirmPurchase")
        .Method<&CorvaneManager::GetServerUUID>("GetServerUUID")
        .Method<&CorvaneManager::InitWeChatMiniADSDK>("InitWeChatMiniADSDK")
        .Method<&CorvaneManager::SetRewardVideoCallBack>("SetRewardVideoCallBack")
        .Method<&CorvaneManager::ShowRewardedVideoAd>("ShowRewardedVideoAd")
        .Method<&CorvaneManager::GetLaunchOptionsJsonData>("GetLaunchOptionsJsonData")
        .Method("LoginSuccess",
                [](CorvaneManager& self, Text flag, MaybeText uid, MaybeText openID) {
                    self.LoginSuccess(flag, uid.value_or(""), openID.value_or(""));
                })
        .StaticField<Slots, &Slots::mRewardVideoAdLoadSuccess>("mRewardVideoAdLoadSuccess")
        .StaticField<Slots, &Slots::mRewardVideoAdLoadFail>("mRewardVideoAdLoadFail")
        .StaticField<Slots, &Slots::mRewardVideoAdPlayStart>("mRewardVideoAdPlayStart")
        .StaticField<Slots, &Slots::mRewardVideoAdPlayEnd>("mRewardVideoAdPlayEnd")
        .StaticField<Slots, &Slots::mRewardVideoAdPlayFail>("mRewardVideoAdPlayFail")
        .StaticField<Slots, &Slots::mRewardVideoAdClose>("mRewardVideoAdClose")
        .StaticField<Slots, &Slots::mRewardVideoAdClick>("mRewardVideoAdClick")
        .StaticField<Slots, &Slots::mReward>("mReward");
}

void BindTencent(LuaState& lua) {
    SingletonClass<TencentManager>(lua, "TencentManager")
        .Method<&TencentManager::SetCommonResultListenerCallBack>("SetCommonResultListenerCallBack")
        .Method<&TencentManager::CommonSuccessListenerCallBack>("CommonSuccessListenerCallBack")
        .Method<&TencentManager::CommonFailListenerCallBack>("CommonFailListenerCallBack")
        .Method<&TencentManager::InitTencentSDK>("InitTencentSDK")
        .Method<&TencentManager::StartLoginTencent>("StartLoginTencent")
        .Method<&TencentManager::StartPay>("StartPay")
        .Method<&TencentManager::ShareText>("ShareText")
        .Method<&TencentManager::ShareImage>("ShareImage")
        .Method<&TencentManager::ShareLink>("ShareLink")
        .Method<&TencentManager::OpenWeChatApp>("OpenWeChatApp")
        .Method<&TencentManager::OpenCustomerServiceChat>("OpenCustomerServiceChat")
        .Method<&TencentManager::GetShareContent>("GetShareContent")
        .Method<&TencentManager::IsWechatInstalled>("IsWechatInstalled")
        .Method<&TencentManager::ReportScene>("ReportScene")
        .Method<&TencentManager::GetDirectAdStatusSync>("GetDirectAdStatusSync")
        .Method<&TencentManager::SetWxFont>("SetWxFont")
        .Method<&TencentManager::CleanAllFileCache>("CleanAllFileCache")
        .Method<&TencentManager::HideUserInfoButton>("HideUserInfoButton")
        .Method<&TencentManager::QuitWeChatMini>("QuitWeChatMini")
        .Method<&TencentManager::RestartMiniProgram>("RestartMiniProgram")
        .Method<&TencentManager::SetEnableDebug>("SetEnableDebug")
        .Method<&TencentManager::SetClipboardData>("SetClipboardData")
        .Method<&TencentManager::GetClipboardData>("GetClipboardData")
        .Method<&TencentManager::SetGameClubButtonState>("SetGameClubButtonState")
        .Method<&TencentManager::WriteFile>("WriteFile")
        .Method<&TencentManager::CreateDirectory>("CreateDirectory")
        .Method<&TencentManager::SetSyncReadCacheEnabled>("SetSyncReadCacheEnabled")
        .Method<&TencentManager::OpenCustomerServiceConversation>("OpenCustomerServiceConversation")
        .Method<&TencentManager::CreateUserInfoButton>("CreateUserInfoButton")
        .Method<&TencentManager::CheckSession>("CheckSession")
        .Method<&TencentManager::GetUserInfo>("GetUserInfo")
        .Method<&TencentManager::GetSubscriptionsSetting>("GetSubscriptionsSetting")
        .Method<&TencentManager::RequestSubscribeMessage>("RequestSubscribeMessage")
        .Method<&TencentManager::ShareScreenshot>("ShareScreenshot")
        .Method("ReadFile", [](TencentManager& self, Unused path, std::optional<Value>) { self.ReadFile(path); })
        .Method("ReadFileSync", [](TencentManager& self, Unused path) { return self.ReadFileSync(path); })
        .Method("ReadFileSync",
                [](TencentManager& self, Unused path, Unused encoding) { return self.ReadFileSync(path, encoding); })
        .Field<&TencentManager::mWechatAppID>("mWechatAppID")
        .Field<&TencentManager::mQQAppID>("mQQAppID")
        .Field<&TencentManager::universalLink>("universalLink")
        .Field<&TencentManager::mWxFont>("mWxFont")
        .Field<&TencentManager::contents>("contents")
        .Field<&TencentManager::delayTime>("delayTime")
        .Field<&TencentManager::haveOnTouchEnd>("haveOnTouchEnd");
}

void BindByteDance(LuaState& lua) {
    SingletonClass<ByteDanceManager>(lua, "ByteDanceManager")
        .Method<&ByteDanceManager::SetCommonResultListenerCallBack>("SetCommonResultListenerCallBack")
        .Method<&ByteDanceManager::CommonSuccessListenerCallBack>("CommonSuccessListenerCallBack")
        .Method<&ByteDanceManager::CommonFailListenerCallBack>("CommonFailListenerCallBack")
        .Method<&ByteDanceManager::InitByteDance>("InitByteDance")
        .Method<&ByteDanceManager::StartPay>("StartPay")
        .Method<&ByteDanceManager::GetClipboardDataSuccess>("GetClipboardDataSuccess")
        .Method<&ByteDanceManager::onEventRegister>("onEventRegister")
        .Method<&ByteDanceManager::setUserUniqueID>("setUserUniqueID")
        .Method<&ByteDanceManager::onEventPurchase>("onEventPurchase")
        .Method<&ByteDanceManager::onCustomEvent>("onCustomEvent")
        .Method<&ByteDanceManager::onGameAddiction>("onGameAddiction")
        .Method<&ByteDanceManager::adButtonClick>("adButtonClick")
        .Method<&ByteDanceManager::adShow>("adShow")
        .Method<&ByteDanceManager::adShowEnd>("adShowEnd")
        .Method<&ByteDanceManager::levelUp>("levelUp")
        .Method<&ByteDanceManager::startPlay>("startPlay")
        .Method<&ByteDanceManager::endPlay>("endPlay")
        .Method<&ByteDanceManager::getCoins>("getCoins")
        .Method<&ByteDanceManager::costCoins>("costCoins")
        .Method<&ByteDanceManager::gameInitInfo>("gameInitInfo")
        .Method<&ByteDanceManager::onEventAccessAccount>("onEventAccessAccount")
        .Method<&ByteDanceManager::onEventAccessPaymentChannel>("onEventAccessPaymentChannel")
        .Method<&ByteDanceManager::onEventAddCart>("onEventAddCart")
        .Method<&ByteDanceManager::onEventAddToFavorite>("onEventAddToFavorite")
        .Method<&ByteDanceManager::onEventCheckOut>("onEventCheckOut")
        .Method<&ByteDanceManager::onEventCreateGameRole>("onEventCreateGameRole")
        .Method<&ByteDanceManager::onEventLogin>("onEventLogin")
        .Method<&ByteDanceManager::onEventUpdateLevel>("onEventUpdateLevel")
        .Method<&ByteDanceManager::onEventQuest>("onEventQuest")
        .Method<&ByteDanceManager::StartLoginZiJie>("StartLoginZiJie")
        .Method<&ByteDanceManager::ExitMiniProgram>("ExitMiniProgram")
        .Method<&ByteDanceManager::RestartMiniProgram>("RestartMiniProgram")
        .Method<&ByteDanceManager::CleanAllFileCache>("CleanAllFileCache")
        .Method<&ByteDanceManager::OpenCustomerServiceConversation>("OpenCustomerServiceConversation")
        .Method<&ByteDanceManager::PlaySound>("PlaySound")
        .Method<&ByteDanceManager::SetClipboardData>("SetClipboardData")
        .Method<&ByteDanceManager::GetClipboardData>("GetClipboardData")
        .Method<&ByteDanceManager::NavigateToScene>("NavigateToScene")
        .Method<&ByteDanceManager::GameRecordStart>("GameRecordStart")
        .Method<&ByteDanceManager::GameRecordStop>("GameRecordStop")
        .Method<&ByteDanceManager::CreateShortcut>("CreateShortcut")
        .Method<&ByteDanceManager::Share>("Share")
        .Method<&ByteDanceManager::OnShareAppMessage>("OnShareAppMessage")
        .Method<&ByteDanceManager::OffShareAppMessage>("OffShareAppMessage")
        .Method<&ByteDanceManager::RequestFeedSubscribe>("RequestFeedSubscribe")
        .Method<&ByteDanceManager::CheckFeedSubscribeStatus>("CheckFeedSubscribeStatus")
        .Method<&ByteDanceManager::ReportScene>("ReportScene")
        .Method<&ByteDanceManager::RequestSubscribeMessage>("RequestSubscribeMessage")
        .Method<&ByteDanceManager::IsEneterGameFromSiderBar>("IsEneterGameFromSiderBar")
        .Method<&ByteDanceManager::CanIUseSiderBar>("CanIUseSiderBar")
        .Method<&ByteDanceManager::CheckShortcut>("CheckShortcut")
        .Method<&ByteDanceManager::GetLaunchOptionsSync>("GetLaunchOptionsSync")
        .Method<&ByteDanceManager::GetSystemInfo>("GetSystemInfo")
        .Method<&ByteDanceManager::GetLaunchFrom>("GetLaunchFrom")
        .Method<&ByteDanceManager::GetLocation>("GetLocation")
        .Field<&ByteDanceManager::androidAppID>("androidAppID")
        .Field<&ByteDanceManager::mCommonSuccessListenerCallBack>("mCommonSuccessListenerCallBack")
        .Field<&ByteDanceManager::mCommonFailListenerCallBack>("mCommonFailListenerCallBack");
}

void BindPhoneAndAlipay(LuaState& lua) {
    SingletonClass<PhoneNumManager>(lua, "PhoneNumManager")
        .Method<&PhoneNumManager::InitSDK>("InitSDK")
        .Method<&PhoneNumManager::SetTokenResultListenerCallBack>("SetTokenResultListenerCallBack")
        .Method<&PhoneNumManager::CheckEnvAvailable>("CheckEnvAvailable")
        .Method<&PhoneNumManager::GetLoginToken>("GetLoginToken")
        .Method<&PhoneNumManager::AccelerateLoginPage>("AccelerateLoginPage")
        .Method<&PhoneNumManager::QuitLoginPage>("QuitLoginPage")
        .Method<&PhoneNumManager::InitSmsAuthHelper>("InitSmsAuthHelper")
        .Method<&PhoneNumManager::SendVerifyCode>("SendVerifyCode")
        .Method<&PhoneNumManager::UpdateCodeToken>("UpdateCodeToken")
        .Method<&PhoneNumManager::TokenResultListenerCallBack>("TokenResultListenerCallBack")
        .Method<&PhoneNumManager::SendVerifyCodeResult>("SendVerifyCodeResult")
        .Method<&PhoneNumManager::ChangeToCodeLogin>("ChangeToCodeLogin")
        .Field<&PhoneNumManager::mAndroidKey>("mAndroidKey")
        .Field<&PhoneNumManager::mIosKey>("mIosKey");

    SingletonClass<ALiManager>(lua, "ALiManager")
        .Method("Init", [](ALiManager& self, Text gameObject) { self.Init(gameObject); })
        .Method<&ALiManager::InitALiPay>("InitALiPay")
        .Method<&ALiManager::StartPay>("StartPay")
        .Method<&ALiManager::SetPayResultListenerCallBack>("SetPayResultListenerCallBack")
        .Method<&ALiManager::ALiPaySuccessResult>("ALiPaySuccessResult")
        .Method<&ALiManager::ALiPayFailResult>("ALiPayFailResult");
}

}  // namespace

void BindBridges(LuaState& lua) {
    BindCorvaneManager(lua);
    BindTencent(lua);
    BindByteDance(lua);
    BindPhoneAndAlipay(lua);
}

}  // namespace services
