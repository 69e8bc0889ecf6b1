#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/net/Web.h"
#include "engine/scene/Component.h"

namespace services {

/// Collects the events for one analytics service and posts them in batches. A batch that fails is kept for another try;
/// when too many wait, the oldest are dropped. docs/services.md gives the format.
class AnalyticsClient final : public engine::Component {
public:
    struct Config {
        /// HTTPS, or this machine. Without one, nothing is sent.
        std::string address;
        std::string appId;
        std::string accessToken;
        /// In PEM. When present, batches are encrypted; when present but empty, nothing is sent.
        std::optional<std::string> publicKey;
        int keyVersion = 0;
    };

    enum AutomaticEvent { AppStart = 1, AppEnd = 2, AppInstall = 32 };

    static constexpr std::size_t BatchSize = 50;
    static constexpr std::size_t QueueLimit = 1000;
    static constexpr float DefaultInterval = 15;

    /// A client on a new node that survives scene loads.
    static engine::Ref<AnalyticsClient> Create(std::string nodeName);

    /// May be called again; what has been collected stays.
    void Configure(Config config) { _config = std::move(config); }
    /// A sum of `AutomaticEvent`s.
    void EnableAutomaticEvents(int events);
    void Login(std::string accountId) { _accountId = std::move(accountId); }
    /// Made once for an installation.
    static std::string DeviceId();
    /// From now on, events are stamped by a clock that reads this now.
    void Calibrate(std::int64_t unixMilliseconds);

    /// An event's own properties win over the dynamic ones, and those over the super ones.
    void SetSuperProperties(const engine::ValueMap& properties) { _superProperties.Merge(properties); }
    std::function<engine::ValueMap()> dynamicProperties;

    /// The next event of that name gets the seconds since now.
    void TimeEvent(const std::string& name);
    /// With a `firstCheckId`, the service keeps only the first event of that name and id.
    void Track(const std::string& name, const engine::ValueMap& properties = {},
               const engine::Value& firstCheckId = {});
    void UserSet(const engine::ValueMap& properties) { Queue({{"#type", "user_set"}}, properties); }
    void UserSetOnce(const engine::ValueMap& properties) { Queue({{"#type", "user_setOnce"}}, properties); }
    void UserAdd(const engine::ValueMap& properties) { Queue({{"#type", "user_add"}}, properties); }
    void UserUniqAppend(const engine::ValueMap& properties) { Queue({{"#type", "user_uniq_append"}}, properties); }

    /// Posts what waits, unless that is already going on.
    void Flush();

    void OnUpdate() override;
    /// When the interval runs out, or at once for a full batch.
    double SecondsToNextUpdate() const override;
    void OnApplicationPause(bool paused) override;

    /// The real seconds for which events wait, unless a batch fills up first.
    float interval = DefaultInterval;

private:
    bool CanSend() const;
    void Queue(engine::ValueMap record, const engine::ValueMap& properties);
    void Trim();
    void NoteStart();
    engine::WebRequest RequestFor(const engine::ValueList& batch) const;
    engine::Routine PostAll();

    Config _config;
    std::string _accountId;
    engine::ValueMap _superProperties;
    std::map<std::string, double> _timers;
    std::deque<engine::Value> _queue;
    engine::RoutineHandle _posting;
    std::int64_t _clockOffset = 0;
    double _lastPost = 0;
    int _automaticEvents = 0;
    bool _failing = false;
};

}  // namespace services
