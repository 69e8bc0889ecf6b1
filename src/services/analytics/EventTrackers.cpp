/*
 * Translates the tracker operations into calls on two analytics clients, one for the receiver and
 * one for the attribution service. Each client is kept in the `State` of its tracker class, so all
 * trackers of that class share its queue and settings. `SetUserId` gives the client its address
 * and account from the settings and `Information`. Events tracked before that are queued, but with
 * an empty account, and wait until an address is known.
 */
#include "services/analytics/EventTrackers.h"

#include "engine/core/Strings.h"
#include "services/Settings.h"
#include "services/sdk/HttpRestful.h"
#include "services/sdk/Information.h"

namespace services::Corvane::Analytics {
namespace {

using namespace engine;

constexpr const char* AttributionName = "Attribution";

// Stores a new client in the caller's own reference, so that the next call finds it.
AnalyticsClient& MakeIfMissing(Ref<AnalyticsClient>& client, const char* nodeName) {
    if (!client)
        client = AnalyticsClient::Create(nodeName);
    return *client;
}

// Until an answer arrives, events carry the local time. A failed request or a text that is no
// number leaves the clock unchanged.
void CalibrateFromServer(Ref<AnalyticsClient> client) {
    const auto calibrate = [client](bool delivered, const std::string& text) {
        if (!delivered)
            return;
        LogInfo("服务端时间戳:{}", text);
        const auto time = ParseNumber<std::int64_t>(Trim(text));
        // The client is checked again here because it may be gone by the time the answer comes.
        if (!time || !client)
            return;
        LogInfo("服务端时间戳转换成功:{}", *time);
        client->Calibrate(*time);
    };
    HttpRestful::Instance().Get(HttpRestful::BackendUrl("/default/gm/getServerTime"), calibrate);
}

}  // namespace

void ClientEventTracker::UserUniqAppend(const std::string& name, const std::vector<std::string>& list) {
    // The list becomes one array value: "skins" with "a" and "b" is sent as {"skins": ["a", "b"]}.
    Client().UserUniqAppend({{name, ValueList(list.begin(), list.end())}});
}

AnalyticsClient& ReceiverEventTracker::Client() {
    return MakeIfMissing(The<State>().client, "ReceiverAnalytics");
}

void ReceiverEventTracker::SetUserId(const std::string& /*userId*/) {
    const State& settings = The<State>();
    const Information& state = The<Information>();
    AnalyticsClient& client = Client();
    // `AppId`, `EncryptPublicKey` and `EncryptVersion` must be filled in by now, as the client
    // gets copies. The key is passed even when empty, and the client then sends nothing rather
    // than posting unencrypted.
    client.Configure({.address = Setting("AnalyticsReceiverUrl"),
                      .appId = settings.AppId,
                      .publicKey = settings.EncryptPublicKey,
                      .keyVersion = settings.EncryptVersion});
    client.EnableAutomaticEvents(AnalyticsClient::AppStart | AnalyticsClient::AppEnd | AnalyticsClient::AppInstall);
    CalibrateFromServer(client);
    client.SetSuperProperties({{"#os", state.Device().os},
                               {"#os_version", state.Device().os_version},
                               {"#device_model", state.Device().model},
                               {"wechat_version", state.Device().version},
                               {"scene", state.Launch().scene},
                               {"channel", state.Channel}});
    // A `UID` of 42 becomes the account "42_android_tlvk_official".
    client.Login(state.UID + "_android_tlvk_official");
    LogInfo("统计初始化 用户:{0} 设备ID:{1}", state.UID, AnalyticsClient::DeviceId());
}

void ReceiverEventTracker::Track(const std::string& eventName, const Properties& properties) {
    Client().Track(eventName, properties);
}

void ReceiverEventTracker::TrackFirst(const std::string& eventName, const Properties& properties) {
    // With the `UID` as the check id, "first" means first for this user, not for the device.
    Client().Track(eventName, properties, The<Information>().UID);
}

void ReceiverEventTracker::SetDynamicDefaultProperties(const std::shared_ptr<IDynamicProperty>& source) {
    dynamicProperty = source;
    // The function holds its own share of the source, so it stays valid after this tracker is
    // gone. As the client is shared, the last source set counts for all trackers of this class.
    Client().dynamicProperties = [source] { return source ? source->GetDynamicDefaultProperties() : Properties(); };
}

// Does what the client does by itself on resuming, but whatever automatic events are enabled. The
// timer gives the event of `TrackEnd` its duration.
void ReceiverEventTracker::TrackStart() {
    LogInfo("切换至前台");
    Client().Track("ta_app_start");
    Client().TimeEvent("ta_app_end");
}

void ReceiverEventTracker::TrackEnd() {
    LogInfo("切换至后台");
    Client().Track("ta_app_end");
    Client().Flush();
}

// The token is read when the state is made, whereas `SetUserId` reads the address anew each time.
AttributionEventTracker::State::State() : AccessToken(Setting("AttributionAccessToken")) {}

AnalyticsClient& AttributionEventTracker::Client() {
    return MakeIfMissing(The<State>().client, AttributionName);
}

void AttributionEventTracker::SetUserId(const std::string& /*userId*/) {
    constexpr float SilentPeriod = 30;
    const Information& state = The<Information>();
    const std::string address = Setting("AttributionUrl");
    AnalyticsClient& client = Client();
    client.interval = SilentPeriod;
    // Without a public key, the batch is posted as a plain `events` list, and the token goes into
    // the Authorization header.
    client.Configure({.address = address, .appId = "base_channel", .accessToken = The<State>().AccessToken});
    client.SetSuperProperties({{"platform_version", state.Device().version}});
    client.Login(state.OpenId);

    const InitializeCallbackImpl outcome{client};
    // The client keeps its account and properties, but neither the user record nor `mp_register`
    // is queued. Later events still collect, up to the queue limit.
    if (address.empty())
        return outcome.OnFailed("no address is configured");
    client.UserSetOnce({{"nickname", state.OpenId}, {"openid", state.OpenId}, {"version", 1}});
    outcome.OnSuccess();
}

void AttributionEventTracker::InitializeCallbackImpl::OnFailed(std::string_view message) const {
    LogInfo("{} initialize failed  with message {}", AttributionName, message);
}

void AttributionEventTracker::InitializeCallbackImpl::OnSuccess() const {
    LogInfo("{} initialize success", AttributionName);
    LogInfo("{} initialize call end", AttributionName);
    // Starts posting the user record from `SetUserId` without waiting out the 30-second interval;
    // `mp_register` is queued behind it.
    client.Flush();
    client.Track("mp_register");
}

void AttributionEventTracker::Track(const std::string& eventName, const Properties& properties) {
    Client().Track(eventName, properties);
    // A finished video ad is reported twice, under its own name and as `ad_show`.
    if (eventName != "VideoAdEnded")
        return;
    Properties shown = properties;
    // For an `adUnitId` of "u7", `ad_show` keeps all the original properties and gains `ad_type`
    // "reward" and `ad_unit_id` "u7".
    shown.Merge({{"ad_type", "reward"}, {"ad_unit_id", properties["adUnitId"].ToText()}});
    Client().Track("ad_show", shown);
}

void AttributionEventTracker::CreateRole(const std::string& roleName) {
    LogInfo("上报注册到腾讯");
    Client().Track("mp_create_role", {{"role_name", roleName}});
}

void AttributionEventTracker::TrackPayEventToTencent(int payAmount) {
    LogInfo("上报付费到腾讯");
    Client().Track("pay", {{"pay_amount", payAmount}});
}

// Differs from `TrackPayEventToTencent` only in the event name, which alone tells a trial from a
// payment.
void AttributionEventTracker::TryPayEventDryRun(int payAmount) {
    LogInfo("上报付费到腾讯");
    Client().Track("pay_dry_run", {{"pay_amount", payAmount}});
}

void AttributionEventTracker::TrackMPAddFavorites(const std::string& wishType) {
    LogInfo("上报收藏");
    Client().Track("mp_add_favorites", {{"wish_type", wishType}});
}

// Only the target is reported; the caller's properties are dropped.
void AttributionEventTracker::TrackMPShare(const std::string& target, const Properties& /*properties*/) {
    LogInfo("上报分享");
    Client().Track("mp_share", {{"target", target}});
}

}  // namespace services::Corvane::Analytics
