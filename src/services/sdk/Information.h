/*
 * Holds the state that the SDK's operations share, along with the launch and device records
 * supplied by the host platform. `Core::Init` stores the app's keys and both records,
 * `Core::Login` adds the player's identity, and the transport reads the ids, key and token to sign
 * requests. The records describe themselves through `Fields`, which passes each listed name and
 * member to a visitor, so that they can be converted without code of their own for each use.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Object.h"

namespace services::Corvane {

using TextMap = std::map<std::string, std::string>;

enum class ERunningPlatform { WeChat, ByteDance };
// The names stand in the order of the enumerators, so a new enumerator needs its name at the same
// position.
constexpr std::string_view EnumNames(ERunningPlatform) {
    return "WeChat ByteDance";
}

struct GameLiveInfo {
    // The text is the name a visitor sees, and it is independent of the member's own name. A
    // member left out of this list is not visited, and so is missing from whatever is built
    // through it.
    static void Fields(auto& self, auto visit) {
        visit("streamerOpenId", self.streamerOpenId);
        visit("feedId", self.feedId);
    }

    // Optional, so that a value not given can be told from an empty text.
    std::optional<std::string> streamerOpenId;
    std::optional<std::string> feedId;
};

struct EnterOptionsGameReferrerInfo {
    static void Fields(auto& self, auto visit) {
        visit("appId", self.appId);
        visit("extraData", self.extraData);
        visit("gameLiveInfo", self.gameLiveInfo);
    }

    std::optional<std::string> appId;
    TextMap extraData;
    // Held by value, so it is present even when the game was not opened from a live stream; its
    // two optionals are then what is empty.
    GameLiveInfo gameLiveInfo;
};

/// How the host platform has launched the game.
struct LaunchOption : engine::Shared {
    static void Fields(auto& self, auto visit) {
        visit("query", self.query);
        visit("scene", self.scene);
        visit("chatType", self.chatType);
        visit("shareTicket", self.shareTicket);
        visit("referrerInfo", self.referrerInfo);
    }

    // `Core::Init` looks in here for the channel key, and `AdTracking::ReportAction` sends the
    // whole map with each conversion.
    TextMap query;
    // Goes to the analytics at login, both as the current scene and as the scene of registration.
    double scene = 0;
    std::optional<double> chatType;
    std::optional<std::string> shareTicket;
    EnterOptionsGameReferrerInfo referrerInfo;
};

struct SafeArea : engine::Shared {
    static void Fields(auto& self, auto visit) {
        visit("bottom", self.bottom);
        visit("height", self.height);
        visit("left", self.left);
        visit("right", self.right);
        visit("top", self.top);
        visit("width", self.width);
    }

    double bottom = 0, height = 0, left = 0, right = 0, top = 0, width = 0;
};

/// What the host platform says about the device.
struct SystemInfo : engine::Shared {
    // Lists `os` and `os_version` beside the platform's own values, so the log line that
    // `Core::Init` writes after filling them shows them too.
    static void Fields(auto& self, auto visit) {
        visit("SDKVersion", self.SDKVersion);
        visit("albumAuthorized", self.albumAuthorized);
        visit("benchmarkLevel", self.benchmarkLevel);
        visit("bluetoothEnabled", self.bluetoothEnabled);
        visit("brand", self.brand);
        visit("cameraAuthorized", self.cameraAuthorized);
        visit("enableDebug", self.enableDebug);
        visit("fontSizeSetting", self.fontSizeSetting);
        visit("language", self.language);
        visit("locationAuthorized", self.locationAuthorized);
        visit("locationEnabled", self.locationEnabled);
        visit("locationReducedAccuracy", self.locationReducedAccuracy);
        visit("microphoneAuthorized", self.microphoneAuthorized);
        visit("model", self.model);
        visit("notificationAlertAuthorized", self.notificationAlertAuthorized);
        visit("notificationAuthorized", self.notificationAuthorized);
        visit("notificationBadgeAuthorized", self.notificationBadgeAuthorized);
        visit("notificationSoundAuthorized", self.notificationSoundAuthorized);
        visit("phoneCalendarAuthorized", self.phoneCalendarAuthorized);
        visit("pixelRatio", self.pixelRatio);
        visit("platform", self.platform);
        visit("safeArea", self.safeArea);
        visit("screenHeight", self.screenHeight);
        visit("screenWidth", self.screenWidth);
        visit("statusBarHeight", self.statusBarHeight);
        visit("system", self.system);
        visit("os", self.os);
        visit("os_version", self.os_version);
        visit("version", self.version);
        visit("wifiEnabled", self.wifiEnabled);
        visit("windowHeight", self.windowHeight);
        visit("windowWidth", self.windowWidth);
    }

    std::string SDKVersion;
    bool albumAuthorized = false;
    double benchmarkLevel = 0;
    bool bluetoothEnabled = false;
    std::string brand;
    bool cameraAuthorized = false;
    bool enableDebug = false;
    double fontSizeSetting = 0;
    std::string language;
    bool locationAuthorized = false;
    bool locationEnabled = false;
    bool locationReducedAccuracy = false;
    bool microphoneAuthorized = false;
    std::string model;
    bool notificationAlertAuthorized = false;
    bool notificationAuthorized = false;
    bool notificationBadgeAuthorized = false;
    bool notificationSoundAuthorized = false;
    bool phoneCalendarAuthorized = false;
    double pixelRatio = 0;
    // Order placement throws while this is unset, because the payment method is chosen from it.
    std::optional<std::string> platform;
    // May be null, unlike the records held by value, so test it before use.
    std::shared_ptr<SafeArea> safeArea;
    double screenHeight = 0;
    double screenWidth = 0;
    double statusBarHeight = 0;
    // `Core::Init` splits this at spaces into the two fields below, replacing whatever the adapter
    // put there. Words after the second are ignored.
    std::string system;
    std::string os;
    std::string os_version;
    std::string version;
    bool wifiEnabled = false;
    double windowHeight = 0;
    double windowWidth = 0;
};

/// The SDK's login and device state, `The<Information>()`. The scripts read and write all of it.
struct Information {
    /// These two throw when the scripts have taken the record away.
    const LaunchOption& Launch() const;
    // The type is qualified because the member `SystemInfo` below hides the type's name inside
    // this struct.
    const Corvane::SystemInfo& Device() const;

    std::string FalqenToken;  ///< empty until a login has succeeded
    // Stored by `Core::Login` before it posts, so it stays set even if the backend then refuses
    // the login.
    std::string OpenId;
    std::string AppId;
    std::string AppKey;
    // In the form "key=value", or empty if no launch query has held the key.
    std::string Channel;
    std::string ChannelKey;
    // The backend's numeric user id as decimal text, empty until a login sets it.
    std::string UID;
    // This and `Avatar` are sent with a login and then overwritten from its reply.
    std::string Nickname;
    std::string Avatar;
    // Both records start out empty rather than null, so `Launch()` and `Device()` can be called
    // before `Core::Init` without throwing.
    std::shared_ptr<LaunchOption> LaunchOptions = std::make_shared<LaunchOption>();
    std::shared_ptr<Corvane::SystemInfo> SystemInfo = std::make_shared<Corvane::SystemInfo>();
    // Chooses the payment method together with the device's platform. It is separate from
    // `Core::RunningPlatform`, which is the adapter itself.
    ERunningPlatform RunningPlatform = ERunningPlatform::WeChat;
};

}  // namespace services::Corvane
