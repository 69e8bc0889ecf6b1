/*
 * Plays the Java side of the game's bridges with a table of small functions. A call is first
 * checked against the methods that need no answer, then looked up by class and method name, and
 * otherwise left to the base class. Some entries return a value at once; others return null and
 * send their result as a message to a named scene object, as the game expects of a callback.
 * Objects made here carry just a class name and fields, and that class name selects the entries
 * for the next call on them.
 */
#include "app/DesktopAndroid.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/render/Screen.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/bridges/ALiManager.h"
#include "services/bridges/ByteDanceManager.h"

namespace app {
namespace {

using namespace engine;
using Arguments = const ValueList&;
using Method = Value (*)(Arguments arguments);

/// The scene object of the main controller.
constexpr const char* Controller = "GameMain";
constexpr const char* OwnPackage = "quillaban";
// Android packs the major version into the high 16 bits and the minor into the low ones, so this
// reads as 3.0.
constexpr int GlesVersion = 0x30000;

Value Make(std::string_view className, ValueMap fields = {}) {
    return std::make_shared<AndroidObject>(className, std::move(fields));
}

// The safe area is measured from the bottom left, while the message holds the inset from each
// edge. On a screen 2400 high, a safe area from y 60 to 2300 gives bottom 60 and top 2400 - 2300 =
// 100. The insets travel in the message; the call itself returns null.
Value ReportSafeArea(Arguments) {
    const Screen& screen = The<Screen>();
    const Rect safe = screen.SafeArea();
    const ValueMap insets{{"top", screen.Height() - ToInt(safe.Max().y)},
                          {"bottom", ToInt(safe.y)},
                          {"left", ToInt(safe.x)},
                          {"right", screen.Width() - ToInt(safe.Max().x)}};
    AndroidSide::SendMessage(Controller, "SafeAreaDataCallBack", ToJson(insets));
    return {};
}

Value IntegerToString(Arguments arguments) {
    // The longest result is the lowest 64-bit integer in base 2, a sign and 64 digits, so 66
    // characters suffice. The text ends where std::to_chars stopped, as it writes no terminator:
    // 255 in base 16 gives "ff".
    std::array<char, 66> digits{};
    // std::to_chars requires a base from 2 to 36.
    const auto base = static_cast<int>(Clamp<std::int64_t>(arguments.at(1).AsInteger(), 2, 36));
    return std::string(digits.data(),
                       std::to_chars(digits.begin(), digits.end(), arguments.at(0).AsInteger(), base).ptr);
}

/// The only one is the device's id, of 16 hexadecimal digits.
Value SecureSetting(Arguments arguments) {
    // The setting's name is the second argument. Any name but android_id gives null.
    return arguments.at(1) == Value("android_id") ? services::AnalyticsClient::DeviceId().substr(0, 16) : Value();
}

Value RefuseToInstall(Arguments) {
    LogWarning("Packages cannot be installed on this device");
    return {};
}

/// Answers a bridge that what it asked for cannot be done here.
Value Refuse(const char* bridge, const char* message, const Value& platform, const char* flag) {
    // For an Ali payment the message ALiPayFailResult goes to the object "Singleton of
    // ALiManager", with platform "alipay" and flag "pay". The object's name must match the scene's
    // exactly.
    const services::CommonResultData refusal{platform.ToText(), flag, "", "This is not available on this device"};
    AndroidSide::SendMessage(fmt::format("Singleton of {}", bridge), message, refusal.ToJson());
    return {};
}

// The platform to answer for is the call's first argument, or null when the call has none. The
// flag tells the one shared callback which request failed.
Value RefuseTencent(Arguments arguments, const char* flag) {
    return Refuse("TencentManager", "CommonFailListenerCallBack", arguments.empty() ? nullptr : arguments.front(),
                  flag);
}

Value RefuseShare(Arguments arguments) {
    return RefuseTencent(arguments, "share");
}

/// The phone-number login has no answer for a failure but its token's, which here holds no token.
Value RefusePhone(const char* message) {
    return Refuse("PhoneNumManager", message, "phone", "login");
}

/// Setting an SDK up, and telling it things, needs no answer.
bool NeedsNoAnswer(const AndroidObject& target, std::string_view method) {
    // These names count on any class, whereas the ByteDance bridge is silent for every method.
    constexpr std::array Methods{"InitTencentSDK", "InitPhoneNumSdk",   "CheckEnvAvailable", "accelerateLoginPage",
                                 "quitLoginPage",  "InitSmsAuthHelper", "updateToken",       "InitALiPay"};
    return target.className == "ByteDanceBridge" || std::ranges::count(Methods, method) > 0;
}

// Built once, on the first call. The entries lead into one another: getPackageManager makes a
// PackageManager, whose getInstalledPackages makes a PackageList, whose get makes a PackageInfo.
// Renaming a made class therefore means renaming its keys too. The lambdas must capture nothing,
// as they are stored as plain function pointers.
const std::map<std::string, Method>& Methods() {
    static const std::map<std::string, Method> methods{
        {"android.app.Activity.GetSafeAreaData", ReportSafeArea},
        {"android.app.Activity.installApk", RefuseToInstall},
        {"android.app.Activity.getPackageManager", [](Arguments) { return Make("PackageManager"); }},
        {"android.app.Activity.getApplication", [](Arguments) { return Make("Application"); }},
        {"android.app.Activity.getContentResolver", [](Arguments) { return Make("ContentResolver"); }},
        {"android.provider.Settings$Secure.getString", SecureSetting},
        {"PackageManager.getInstalledPackages", [](Arguments) { return Make("PackageList"); }},
        {"PackageManager.getLaunchIntentForPackage", [](Arguments) { return Value(); }},
        {"PackageList.size", [](Arguments) { return Value(1); }},
        {"PackageList.get",
         [](Arguments) {
             // The list has one entry, the game itself, so the index is ignored. It must agree
             // with the 1 that PackageList.size reports.
             return Make("PackageInfo", {{"packageName", OwnPackage}});
         }},
        {"Application.getSystemService", [](Arguments) { return Make("ActivityManager"); }},
        {"ActivityManager.getDeviceConfigurationInfo",
         [](Arguments) {
             return Make("ConfigurationInfo", {{"reqGlEsVersion", GlesVersion}});
         }},
        {"android.app.Activity.StartLoginTencent", [](Arguments all) { return RefuseTencent(all, "login"); }},
        {"android.app.Activity.StartPay", [](Arguments all) { return RefuseTencent(all, "pay"); }},
        {"android.app.Activity.ShareText", RefuseShare},
        {"android.app.Activity.ShareImage", RefuseShare},
        {"android.app.Activity.ShareLink", RefuseShare},
        {"android.app.Activity.OpenWeChatApp", [](Arguments all) { return RefuseTencent(all, "open"); }},
        {"android.app.Activity.OpenCustomerServiceChat", [](Arguments all) { return RefuseTencent(all, "chat"); }},
        {"android.app.Activity.getLoginToken", [](Arguments) { return RefusePhone("TokenResultListenerCallBack"); }},
        {"android.app.Activity.sendVerifyCode", [](Arguments) { return RefusePhone("SendVerifyCodeResult"); }},
        {fmt::format("{}.getInstance", services::ByteDanceManager::BridgeClass),
         [](Arguments) { return Make("ByteDanceBridge"); }},
        {fmt::format("{}.getInstance", services::ALiManager::BridgeClass),
         [](Arguments) { return Make("AliPayBridge"); }},
        {"AliPayBridge.StartPay", [](Arguments) { return Refuse("ALiManager", "ALiPayFailResult", "alipay", "pay"); }},
        {"java.lang.Integer.toString", IntegerToString},
        {"java.io.File.<init>",
         [](Arguments arguments) {
             return Make("java.io.File", {{"path", arguments.at(0)}});
         }},
    };
    return methods;
}

}  // namespace

Value DesktopAndroid::Call(const AndroidObject& target, std::string_view method, const ValueList& arguments) {
    // Comes before the lookup, so a table entry for such a method would never be reached.
    if (NeedsNoAnswer(target, method))
        return {};
    // A call of size on a PackageList looks up "PackageList.size".
    const auto found = Methods().find(fmt::format("{}.{}", target.className, method));
    return found == Methods().end() ? AndroidSide::Call(target, method, arguments) : found->second(arguments);
}

void DesktopAndroid::OpenUrl(const std::string& url) {
    // The spawn call wants writable strings, hence the local copies. The address is one argument
    // of its own, and the null pointer ends the list.
    std::string opener = "xdg-open";
    std::string address = url;
    const std::array<char*, 3> command{opener.data(), address.data(), nullptr};
    pid_t child = 0;
    // The result is an error number, zero for success; errno is not used.
    if (posix_spawnp(&child, opener.c_str(), nullptr, nullptr, command.data(), environ) != 0)
        return LogWarning("There is no browser to open {}", url);
    // Waiting collects the child's exit status, without which it would linger as a zombie. The
    // thread takes the process id by value because this function returns first.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();  // the browser may outlive the game
}

}  // namespace app
