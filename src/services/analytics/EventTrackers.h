#pragma once

#include "services/analytics/AnalyticsClient.h"
#include "services/analytics/AnalyticsManager.h"

namespace services::Corvane::Analytics {

/// The operations that both adapters hand to their client in the same way.
class ClientEventTracker : public EventTracker {
public:
    void TimeEvent(const std::string& eventName) override { Client().TimeEvent(eventName); }
    void SetDefaultProperties(const Properties& properties) override { Client().SetSuperProperties(properties); }
    void SetUserProperties(const Properties& properties) override { Client().UserSet(properties); }
    void SetUserFirstProperties(const Properties& properties) override { Client().UserSetOnce(properties); }
    void AddUserProperties(const Properties& properties) override { Client().UserAdd(properties); }
    void UserUniqAppend(const std::string& name, const std::vector<std::string>& list) override;

protected:
    /// One for all trackers of a kind, made when first needed.
    virtual AnalyticsClient& Client() = 0;

    std::shared_ptr<IDynamicProperty> dynamicProperty;
};

/// Reports, encrypted, to the maker's own receiver at the setting `AnalyticsReceiverUrl`.
class ReceiverEventTracker final : public ClientEventTracker {
public:
    struct State {
        std::string AppId;
        std::string EncryptPublicKey;
        int EncryptVersion = 0;
        engine::Ref<AnalyticsClient> client;
    };

    ReceiverEventTracker() { tag = "receiver"; }

    /// Sets the client up anew for the `UID` of `Information`.
    void SetUserId(const std::string& userId) override;
    void Track(const std::string& eventName, const Properties& properties) override;
    void TrackFirst(const std::string& eventName, const Properties& properties) override;
    void SetDynamicDefaultProperties(const std::shared_ptr<IDynamicProperty>& source) override;
    void CreateRole(const std::string&) override {}
    void TrackPayEventToTencent(int) override {}
    void TryPayEventDryRun(int) override {}
    void TrackMPAddFavorites(const std::string&) override {}
    void TrackMPShare(const std::string&, const Properties&) override {}

    void TrackStart();
    void TrackEnd();

private:
    AnalyticsClient& Client() override;
};

/// Reports to an advertising-attribution service at the setting `AttributionUrl`.
class AttributionEventTracker final : public ClientEventTracker {
public:
    struct State {
        State();

        std::string AccessToken;
        engine::Ref<AnalyticsClient> client;
    };

    /// Takes the outcome of setting the client up.
    struct InitializeCallbackImpl {
        void OnFailed(std::string_view message) const;
        void OnSuccess() const;
        void OnSuccess(const engine::ValueList& /*list*/) const {}

        AnalyticsClient& client;
    };

    AttributionEventTracker() { tag = "attribution"; }

    /// Sets the client up anew for the `OpenId` of `Information`.
    void SetUserId(const std::string& userId) override;
    void Track(const std::string& eventName, const Properties& properties) override;
    void TrackFirst(const std::string& eventName, const Properties& properties) override {
        Track(eventName, properties);
    }
    void SetDynamicDefaultProperties(const std::shared_ptr<IDynamicProperty>&) override {}
    void CreateRole(const std::string& roleName) override;
    void TrackPayEventToTencent(int payAmount) override;
    void TryPayEventDryRun(int payAmount) override;
    void TrackMPAddFavorites(const std::string& wishType) override;
    void TrackMPShare(const std::string& target, const Properties& properties) override;

private:
    AnalyticsClient& Client() override;
};

}  // namespace services::Corvane::Analytics
