/*
 * Turns events into records, queues them, and posts them in batches of up to 50. `Track` and the
 * user operations end in `Queue`, which stamps each record with the time, device and account of
 * that moment. `OnUpdate` and `OnApplicationPause` call `Flush`, which starts `PostAll` unless it
 * is still running. A failed batch returns to the front of the queue, and `_failing` then holds
 * back further tries until the interval has passed.
 */
#include "services/analytics/AnalyticsClient.h"

#include "engine/core/Json.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/crypto/Crypto.h"
#include "engine/device/Preferences.h"
#include "engine/net/Url.h"
#include "engine/scene/Node.h"
#include "services/sdk/Utils.h"

namespace services {
namespace {

using namespace engine;

constexpr const char* DeviceIdKey = "AnalyticsDeviceId";
constexpr const char* InstalledKey = "AnalyticsInstalled";
constexpr double PostTimeout = 30;

// A PEM text splits at its dashes into five pieces: nothing, the BEGIN label, the body, the END
// label, and the rest. The third is the Base64 body. With any other number of pieces, the whole
// text is taken as bare Base64.
std::string FromPem(std::string_view pem) {
    const std::vector<std::string_view> pieces = Split(pem, "-----");
    return FromBase64(pieces.size() == 5 ? pieces[2] : pem);
}

}  // namespace

Ref<AnalyticsClient> AnalyticsClient::Create(std::string nodeName) {
    const Ref<AnalyticsClient> client = Node::Create(std::move(nodeName))->Add<AnalyticsClient>();
    client->Owner().KeepAcrossScenes();
    // Counts the first interval from now; from 0, the first update could already find it run out.
    client->_lastPost = The<Time>().UnscaledNow();
    return client;
}

std::string AnalyticsClient::DeviceId() {
    Preferences& stored = The<Preferences>();
    if (!stored.Has(DeviceIdKey))
        stored.SetString(DeviceIdKey, ToHex(RandomBytes(16)));
    return stored.GetString(DeviceIdKey);
}

void AnalyticsClient::EnableAutomaticEvents(int events) {
    // Enabling the same events again does nothing, so repeated setup reports no second start.
    if (std::exchange(_automaticEvents, events) == events)
        return;
    if ((events & AppInstall) != 0 && !The<Preferences>().Has(InstalledKey)) {
        The<Preferences>().SetInt(InstalledKey, 1);
        Track("ta_app_install");
    }
    NoteStart();
}

// The timer started here gives the `ta_app_end` of the next pause its duration.
void AnalyticsClient::NoteStart() {
    if ((_automaticEvents & AppStart) != 0)
        Track("ta_app_start");
    if ((_automaticEvents & AppEnd) != 0)
        TimeEvent("ta_app_end");
}

void AnalyticsClient::OnApplicationPause(bool paused) {
    if (!paused)
        return NoteStart();
    if ((_automaticEvents & AppEnd) != 0)
        Track("ta_app_end");
    Flush();
}

void AnalyticsClient::Calibrate(std::int64_t unixMilliseconds) {
    constexpr std::int64_t Year10000 = 253'402'300'800'000;
    // The offset is added to the local clock in `Queue`: a server time 500 ms ahead gives +500.
    // Records already queued keep their stamps, and a time out of range leaves the offset as it
    // was.
    if (unixMilliseconds > 0 && unixMilliseconds < Year10000)
        _clockOffset = unixMilliseconds - Corvane::Utils::now();
}

void AnalyticsClient::TimeEvent(const std::string& name) {
    // A second call for the same name restarts its timing.
    _timers[name] = The<Time>().UnscaledNow();
}

void AnalyticsClient::Track(const std::string& name, const ValueMap& properties, const Value& firstCheckId) {
    ValueMap all = _superProperties;
    // Calling a copy keeps the function alive even if it replaces `dynamicProperties` while it
    // runs.
    if (const auto provider = dynamicProperties)
        all.Merge(provider());
    all.Merge(properties);
    // Extracting removes the timer, so one `TimeEvent` serves one event. The duration is set last
    // and wins over a property of the same name.
    if (const auto timer = _timers.extract(name))
        all.Set("#duration", The<Time>().UnscaledNow() - timer.mapped());

    ValueMap record{{"#type", "track"}, {"#event_name", name}};
    if (!firstCheckId.IsNull())
        record.Set("#first_check_id", firstCheckId);
    Queue(std::move(record), all);
}

void AnalyticsClient::Queue(ValueMap record, const ValueMap& properties) {
    record.Merge({{"#time", Corvane::Utils::now() + _clockOffset},
                  {"#device_id", DeviceId()},
                  {"#account_id", _accountId},
                  {"properties", properties}});
    _queue.emplace_back(std::move(record));
    Trim();
}

void AnalyticsClient::Trim() {
    while (_queue.size() > QueueLimit)
        _queue.pop_front();
}

bool AnalyticsClient::CanSend() const {
    // A missing key is unequal to "" and passes, while a key that is present but empty stops the
    // sending.
    return _config.publicKey != "" && _config.address.starts_with("http") && IsTamperProof(_config.address);
}

void AnalyticsClient::OnUpdate() {
    // After a failure the queue may still hold a full batch; without `_failing`, each update would
    // post it again at once.
    if (The<Time>().UnscaledNow() - _lastPost >= interval || (_queue.size() >= BatchSize && !_failing))
        Flush();
}

double AnalyticsClient::SecondsToNextUpdate() const {
    if (_queue.size() >= BatchSize && !_failing)
        return 0;
    // With a post at 100, an interval of 15 and the time now 109, 6 seconds remain.
    return std::max(_lastPost + interval - The<Time>().UnscaledNow(), 0.0);
}

void AnalyticsClient::Flush() {
    // Reset even if nothing can be sent, so that the next try waits a whole interval.
    _lastPost = The<Time>().UnscaledNow();
    if (!_queue.empty() && !_posting.IsRunning() && CanSend())
        _posting = StartRoutine(PostAll());
}

WebRequest AnalyticsClient::RequestFor(const ValueList& batch) const {
    ValueMap body{{"app_id", _config.appId}};
    if (_config.publicKey) {
        // Each batch gets a new AES key and IV. The key travels encrypted with RSA, so only the
        // holder of the private key can read the payload.
        const std::string key = RandomBytes(16);
        const std::string iv = RandomBytes(16);
        body.Merge({{"key_version", _config.keyVersion},
                    {"key", ToBase64(RsaEncrypt(key, FromPem(*_config.publicKey)))},
                    {"iv", ToBase64(iv)},
                    {"payload", ToBase64(AesEncrypt(ToJson(batch), key, iv))}});
    } else {
        body.Set("events", batch);
    }
    WebRequest request = WebRequest::Post(_config.address, ToJson(body), "application/json;charset=utf-8");
    request.timeout = PostTimeout;
    // A redirect is not followed but counts as a failure in `PostAll`, which keeps the batch.
    request.followRedirects = false;
    request.longestAnswer = WebRequest::LongestForScripts;
    if (!_config.accessToken.empty())
        request.headers.emplace_back("Authorization", "Bearer " + _config.accessToken);
    return request;
}

Routine AnalyticsClient::PostAll() {
    do {
        _failing = true;  // until the service has said otherwise
        const auto end = _queue.begin() + static_cast<std::ptrdiff_t>(std::min(_queue.size(), BatchSize));
        const ValueList batch(_queue.begin(), end);
        WebRequest request = RequestFor(batch);
        // Taken out before the wait, because events queued during it would invalidate `end`, and
        // `Trim` could drop records from the front.
        _queue.erase(_queue.begin(), end);

        const WebResponse response = co_await Fetch(std::move(request));
        _lastPost = The<Time>().UnscaledNow();
        // Any 2xx counts as delivered: 204 / 100 is 2, but 302 / 100 is 3.
        _failing = !response.Succeeded() || response.status / 100 != 2;
        if (_failing) {
            // Returning the batch to the front keeps the order. If 980 others wait by then, 50
            // more make 1030, and `Trim` drops the 30 oldest, all from this batch.
            _queue.insert(_queue.begin(), batch.begin(), batch.end());
            Trim();
        }
    } while (!_failing && !_queue.empty());
}

}  // namespace services
