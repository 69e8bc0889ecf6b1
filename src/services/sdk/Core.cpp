/*
 * Brings the SDK up, logs the player in, saves player data and reports conversions, with the state
 * in `The<Information>()` linking these steps. `Init` fills that state from the options and the
 * platform adapter; `Login` then exchanges the adapter's open id for a backend user, whose id the
 * save and report requests carry. `Init` has to come before `Login`, which otherwise returns a
 * failure for want of an adapter. Each request goes through `PostToBackend`, and its `Reply` is
 * turned into a result value.
 */
#include "services/sdk/Core.h"

#include "engine/core/Engine.h"
#include "engine/core/Strings.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/sdk/Backend.h"
#include "services/sdk/HttpRestful.h"
#include "services/sdk/IAPManager.h"
#include "services/sdk/Utils.h"

namespace services::Corvane {

using namespace engine;
using Analytics::AnalyticsManager;
using Analytics::DefaultEvents;

// Gives a reference into the shared record, not a copy, so it must not be kept across a point
// where `LaunchOptions` may be replaced, as `Init` does.
const LaunchOption& Information::Launch() const {
    if (!LaunchOptions)
        throw Error("There are no launch options");
    return *LaunchOptions;
}

const SystemInfo& Information::Device() const {
    if (!SystemInfo)
        throw Error("There is no device record");
    return *SystemInfo;
}

Task<int> Core::Init(InitOption option) {
    Information& state = The<Information>();
    state.AppId = option.AppId;
    state.AppKey = option.AppKey;
    state.ChannelKey = option.ChannelKey;
    if (!option.platformObject)
        throw Error("The SDK needs a platform adapter");
    state.LaunchOptions = std::make_shared<LaunchOption>(option.platformObject->GetLaunchOption());
    state.SystemInfo = std::make_shared<SystemInfo>(option.platformObject->GetSystemInfo());

    // With the key "ch" and a launch query holding ch=42, the channel becomes "ch=42". Without
    // that key, `Channel` keeps what it held before.
    if (const TextMap& query = state.Launch().query; query.contains(state.ChannelKey))
        state.Channel = state.ChannelKey + "=" + query.at(state.ChannelKey);
    const std::vector<std::string_view> system = Split(state.Device().system, " ");
    // "iOS 17.2" gives "iOS" and "17.2"; a single word gives "unknown" for both. The views point
    // into the record's `system` text, which these assignments leave alone.
    state.SystemInfo->os = system.size() < 2 ? "unknown" : system[0];
    state.SystemInfo->os_version = system.size() < 2 ? "unknown" : system[1];
    LogInfo("LaunchOptions:{}", ToJson(RecordToValue(state.LaunchOptions)));
    LogInfo("SystemInfo:{}", ToJson(RecordToValue(state.SystemInfo)));

    IAP::IAPManager& shop = The<IAP::IAPManager>();
    shop.CustomerServiceTitle = option.CustomerServiceTitle;
    shop.CustomerServiceImage = option.CustomerServiceImage;
    shop.OfferId = option.OfferId;
    // Set before the adapter's own `Init` is awaited, so a login started during that wait already
    // finds the adapter.
    The<Core>().RunningPlatform = option.platformObject;
    co_return co_await option.platformObject->Init();
}

Task<LoginResult> Core::Login() {
    // This copy of the pointer keeps the adapter alive through the wait below, even if
    // `RunningPlatform` is replaced meanwhile.
    const std::shared_ptr<Platform> platform = The<Core>().RunningPlatform;
    if (!platform)
        co_return {Failure(NotInitialized)};
    const GetOpenIdResult identity = co_await platform->GetOpenId();
    if (!identity.success)
        co_return {Failure("获取OpenId失败:" + identity.message, identity.code)};

    Information& state = The<Information>();
    state.OpenId = identity.openId;
    const ValueMap body{{"openid", state.OpenId},
                        {"channel", state.Channel},
                        {"nickname", state.Nickname},
                        {"headicon", state.Avatar},
                        {"launchOption", ToJson(RecordToValue(state.LaunchOptions))},
                        {"verify", 1}};
    const Reply reply = co_await PostToBackend(HttpRestful::LoginPath, body);
    // Tested before the payload is read, so that the caller gets the backend's own message and
    // code rather than the raw reply text.
    if (const auto refusal = reply.Envelope<Value>(); reply.delivered && refusal && refusal->code != 0)
        co_return {Failure(refusal->msg, refusal->code)};
    // The outer optional is empty when no payload could be read, the inner one when the payload
    // holds no user; `value_or` folds both into one test.
    const std::optional<LoginData> user = reply.PayloadOf<std::optional<LoginData>>().value_or(std::nullopt);
    if (!user)
        co_return {Failure(reply.text)};

    state.UID = std::to_string(user->userId);
    state.Nickname = user->nickname;
    state.Avatar = user->headicon;
    PrintLine("用户Id:" + state.UID);
    AnalyticsManager::SetUserId(state.UID);
    TrackLogin(state.Launch().scene, state.Channel);
    co_return {Success("登录成功"), user->data};
}

// Nothing here checks whether this is a first login: the first-time calls are made at each one,
// and telling them apart is left to `AnalyticsManager`.
void Core::TrackLogin(const Value& scene, const std::string& channel) {
    AnalyticsManager::Track(DefaultEvents::Login);
    AnalyticsManager::TrackFirst(DefaultEvents::Register);
    AnalyticsManager::SetUserProperties({{"scene", scene}, {"channel", channel}, {"last_login", Utils::now()}});
    AnalyticsManager::SetUserFirstProperties({{"register_scene", scene},
                                              {"register_channel", channel},
                                              {"register_time", Utils::now()},
                                              {"first_login", Utils::now()}});
}

Task<OperationResult> Core::SaveUserData(std::string data) {
    const ValueMap body{{"userId", The<Information>().UID}, {"data", data}, {"dataQm", 1}};
    const Reply reply = co_await PostToBackend("/default/gameV2/reqSaveUser", body);
    co_return reply.Accepted() ? Success(reply.text) : Failure(reply.text);
}

Task<OperationResult> AdTracking::ReportAction(Action action) {
    const ReqReportAction body{The<Information>().UID, action, The<Information>().Launch().query};
    const Reply reply = co_await PostToBackend("/default/put/v2/reportWX", RecordToValue(body));
    const int stated = reply.Code().value_or(-1);
    // A stated 0 counts only if the whole reply also reads as an envelope with an integer payload;
    // otherwise it becomes -1. A stated 7 stays 7, and a reply with no code gives -1.
    const int code = stated != 0 || reply.Envelope<int>() ? stated : -1;
    PrintLine(fmt::format("上报转化({0}): {1} {2}", NameOf(action), code == 0 ? "成功" : "失败", reply.text));
    co_return {code == 0, code, reply.text};
}

}  // namespace services::Corvane
