#include "app/DesktopAndroid.h"
#include "host/base/ProjectSetting.h"
#include "host/util/MiscUtils.h"
#include "services/ServicesFixture.h"
#include "support/ScriptedAndroid.h"

namespace {

using namespace engine;
using namespace support;
using testing::ElementsAre;

class Bridges : public ServicesFixture {
protected:
    Bridges() {
        The<Environment>().settings = {{"debug", true},
                                       {"mWechatAppID", "wx"},
                                       {"mQQAppID", "qq"},
                                       {"androidAppID", "bd"},
                                       {"mAndroidKey", "SECRET"}};
        host::ProjectSetting::instance().ApplySettings();
        android.answers["getInstance"] = [](auto&) { return std::make_shared<AndroidObject>("Plugin"); };
        lua->DoString(R"(
            Tencent, Byte, Phone, Ali = TencentManager.instance, ByteDanceManager.instance, PhoneNumManager.instance, ALiManager.instance
            Tencent:SetCommonResultListenerCallBack(Noting("ok "), Noting("fail "))
            Byte:SetCommonResultListenerCallBack(Noting("ok "), Noting("fail "))
            Ali:SetPayResultListenerCallBack(Noting("paid "), Noting("unpaid "))
            for kind = 0, 4 do Phone:SetTokenResultListenerCallBack(kind, Noting("token" .. kind .. " ")) end)");
    }

    static constexpr const char* InitAll =
        "Tencent:InitTencentSDK(nil) Byte:InitByteDance(nil) Phone:InitSDK() Ali:InitALiPay()";

    ScriptedAndroid& android = ScriptedAndroid::Install();
};

TEST_F(Bridges, EachCallReachesTheAndroidSideOnceItIsSetUp) {
    // A call that differs from what arrives; the rest arrive as they are written.
    const std::pair<std::string, std::string> renamed[] = {
        {"Tencent:StartLoginTencent('p', 'scope', 'state', 'flag')", R"(StartLoginTencent["p","scope","state"])"},
        {"Tencent:StartPay('p', 'order', 1, 'zone', true, 't', 'i', true)", R"(StartPay["p","order"])"},
        {"Tencent:ShareText('p', 't', 'u', 'q', 'json', nil, nil, false)", R"(ShareText["p","json"])"},
        {"Tencent:OpenCustomerServiceChat('p', 'url', 'corp', 1, 2, 3, 4)",
         R"(OpenCustomerServiceChat["p","corp","url"])"},
        {"Byte:onEventAddToFavorite('t', 'n', 'i', 1, true, 'v', 'm', false)",
         R"(onEventAddToFavorite["t","n","i",1,false])"},
        {"Phone:GetLoginToken(5)", "getLoginToken[5]"},
        {"Phone:AccelerateLoginPage(5)", "accelerateLoginPage[5]"},
        {"Phone:QuitLoginPage()", "quitLoginPage[]"},
        {"Phone:SendVerifyCode(86, '1')", R"(sendVerifyCode[86,"1"])"},
        {"Phone:UpdateCodeToken('9007199254740993', 'b', 's', 'i', 'k')",
         R"(updateToken[9007199254740993,"b","s","i","k"])"},
    };
    std::vector cases(std::begin(renamed), std::end(renamed));
    for (const std::string_view call :
         Split(R"(Tencent:ShareImage("a","b") Tencent:ShareLink("a","b") Tencent:OpenWeChatApp()
        Phone:CheckEnvAvailable(1) Phone:InitSmsAuthHelper("a") Ali:StartPay("a") Byte:onEventRegister("a",true)
        Byte:setUserUniqueID("a") Byte:onEventPurchase("a","b","c",1,"d","e",true,2) Byte:onCustomEvent("a","b")
        Byte:onGameAddiction("a") Byte:adButtonClick("a","b","c","d") Byte:adShow("a","b","c","d")
        Byte:adShowEnd("a","b","c","d","e") Byte:levelUp(1,2,"a",3,"b") Byte:startPlay("a","b") Byte:endPlay("a","b",1,"c")
        Byte:getCoins("a","b",1,"c") Byte:costCoins("a","b",1,"c") Byte:gameInitInfo(1,"a",2,"b")
        Byte:onEventAccessAccount("a",true) Byte:onEventAccessPaymentChannel("a",true) Byte:onEventAddCart("a","b","c",1,true)
        Byte:onEventCheckOut("a","b","c",1,false,"d","e",true,2) Byte:onEventCreateGameRole("a") Byte:onEventLogin("a",true)
        Byte:onEventUpdateLevel(1) Byte:onEventQuest("a","b","c",1,true,"d"))",
               " ")) {
        if (!call.empty())
            cases.emplace_back(call, ReplaceAll(ReplaceAll(Split(Trim(call), ":")[1], "(", "["), ")", "]"));
    }

    for (const auto& [call, arrival] : cases)
        lua->DoString(call);
    EXPECT_THAT(android.TakeCalls(), ElementsAre());

    lua->DoString(InitAll);
    EXPECT_THAT(android.TakeCalls(), ElementsAre(R"(InitTencentSDK["wx","qq"])", "getInstance[]",
                                                 R"(InitByteDance["Singleton of ByteDanceManager","bd","Debug"])",
                                                 R"(InitPhoneNumSdk["SECRET"])", "getInstance[]",
                                                 R"(InitALiPay["Singleton of ALiManager"])"));
    for (const auto& [call, arrival] : cases) {
        lua->DoString(call);
        EXPECT_THAT(android.TakeCalls(), ElementsAre(arrival));
    }
    EXPECT_THAT([&] { lua->DoString("Phone:UpdateCodeToken('soon', '', '', '', '')"); }, FailsWith("decimal"));
    EXPECT_THAT(TakeLog(), testing::Each(testing::Not(testing::HasSubstr("SECRET"))));
}

TEST_F(Bridges, AnswersReachTheScripts) {
    const std::array<const char*, 3> cases[] = {
        {"TencentManager", "CommonSuccessListenerCallBack", "ok text"},
        {"TencentManager", "CommonFailListenerCallBack", "fail text"},
        {"ByteDanceManager", "OnShareFailed", "fail zijieflq|share|fail|"},
        {"ByteDanceManager", "OnShareCancelled", "fail zijieflq|share|cancel|"},
        {"PhoneNumManager", "TokenResultListenerCallBack", "token1 text"},
        {"PhoneNumManager", "SendVerifyCodeResult", "token2 text"},
        {"PhoneNumManager", "ChangeToCodeLogin", "token3 "},
        {"ALiManager", "ALiPaySuccessResult", "paid text"},
        {"ALiManager", "ALiPayFailResult", "unpaid text"},
    };
    for (const auto& [bridge, message, reply] : cases) {
        AndroidSide::SendMessage(fmt::format("Singleton of {}", bridge), message, "text");
        Step();
        EXPECT_EQ(TakeReplies(), reply);
    }
    lua->DoString("Byte:GetClipboardDataSuccess(true, 'a') Byte:GetClipboardDataSuccess(false, 'b')");
    EXPECT_EQ(TakeReplies(), "ok zijieflq|clipboard|a|, fail zijieflq|clipboard|b|");

    // The scripts reach ByteDance's callbacks as fields too.
    lua->DoString(R"(
        Byte.mCommonFailListenerCallBack = Byte.mCommonSuccessListenerCallBack
        Byte.mCommonSuccessListenerCallBack = Noting("replaced "))");
    for (const char* message : {"CommonSuccessListenerCallBack", "CommonFailListenerCallBack"})
        AndroidSide::SendMessage("Singleton of ByteDanceManager", message, "text");
    Step();
    EXPECT_EQ(TakeReplies(), "replaced text, ok text");
}

TEST_F(Bridges, MiniProgramBuildsPayThroughTheServiceManager) {
    for (const auto mode : {host::UnpackMode::WeChatFLQ, host::UnpackMode::ZiJieFLQ, host::UnpackMode::WeChat}) {
        host::ProjectSetting::instance().unpackMode = mode;
        lua->DoString(R"(
            Manager:SetCommonResultListenerCallBack(nil, nil)
            Tencent:SetCommonResultListenerCallBack(nil, Noting("WeChatFLQ "))
            Byte:SetCommonResultListenerCallBack(nil, Noting("ZiJieFLQ "))
            Tencent:StartPay("p", "order", 1, "zone", true, "t", "i", true)
            Byte:StartPay("p", "order", 1, "zone")
            Manager:QueryProducts())");
        const bool routed = mode != host::UnpackMode::WeChat;
        EXPECT_EQ(TakeErrors(), std::vector<std::string>(routed ? 1 : 0, "Corvane未初始化"));
        EXPECT_EQ(TakeReplies(), routed ? NameOf(mode) + " |queryShop||" : "");
    }
    EXPECT_THAT(android.TakeCalls(), ElementsAre());
}

TEST_F(Bridges, TheDesktopRefusesLoginsPaymentsAndShares) {
    world->Provide<AndroidSide>(std::make_shared<app::DesktopAndroid>());
    lua->DoString(InitAll);
    lua->DoString(R"(
        Byte:onEventLogin("a", true) Tencent:StartLoginTencent("wechat", "", "", "") Tencent:ShareLink("qq", "{}")
        Ali:StartPay("order") Phone:GetLoginToken(1))");
    Step();
    EXPECT_EQ(ReplaceAll(TakeReplies(), "This is not available on this device", "no"),
              "fail wechat|login||no, fail qq|share||no, unpaid alipay|pay||no, token1 phone|login||no");
    EXPECT_THAT(host::MiscUtils::GetAndroidId(), testing::MatchesRegex("[0-9a-f]{16}"));
}

}  // namespace
