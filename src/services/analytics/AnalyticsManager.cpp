/*
 * Passes each analytics call on to the registered trackers, one after another and before the call
 * returns. All the operations go through `FanOut`, which reads the list held by the one
 * `AnalyticsManager` of the engine. Nothing is stored for later: without trackers a call has no
 * effect, and a tracker added afterwards does not learn of earlier user ids or properties.
 * Trackers should therefore be registered before the first call.
 */
#include "services/analytics/AnalyticsManager.h"

#include "engine/core/Engine.h"

namespace services::Corvane::Analytics {
namespace {

// `std::type_identity_t` keeps the arguments out of the deduction, so the parameter types come
// from the member function alone. The arguments are not forwarded as rvalues, since every tracker
// needs them intact.
template <class... Parameters>
void FanOut(void (EventTracker::*operation)(Parameters...), std::type_identity_t<Parameters>... arguments) {
    const auto& trackers = engine::The<AnalyticsManager>().Trackers;
    for (std::size_t i = 0, count = trackers.size(); i < count; ++i) {
        (*trackers[i].*operation)(arguments...);
        // Checked after each tracker, the last included. Those before it have already had the
        // call, and nothing is undone.
        if (trackers.size() != count)
            throw engine::Error("A tracker was registered during a call to the trackers");
    }
}

}  // namespace

void AnalyticsManager::AddEventTracker(std::shared_ptr<EventTracker> tracker) {
    // Refused here because `FanOut` dereferences the trackers without a check.
    if (!tracker)
        throw engine::Error("There is no tracker to add");
    engine::The<AnalyticsManager>().Trackers.push_back(std::move(tracker));
}

void AnalyticsManager::SetUserId(const std::string& userId) {
    FanOut(&EventTracker::SetUserId, userId);
}

void AnalyticsManager::SetDynamicDefaultProperties(const std::shared_ptr<IDynamicProperty>& dynamicProperty) {
    FanOut(&EventTracker::SetDynamicDefaultProperties, dynamicProperty);
}

void AnalyticsManager::SetDefaultProperties(const Properties& properties) {
    FanOut(&EventTracker::SetDefaultProperties, properties);
}

void AnalyticsManager::SetUserProperties(const Properties& properties) {
    FanOut(&EventTracker::SetUserProperties, properties);
}

void AnalyticsManager::SetUserFirstProperties(const Properties& properties) {
    FanOut(&EventTracker::SetUserFirstProperties, properties);
}

void AnalyticsManager::AddUserProperties(const Properties& properties) {
    FanOut(&EventTracker::AddUserProperties, properties);
}

void AnalyticsManager::TimeEvent(const std::string& eventName) {
    FanOut(&EventTracker::TimeEvent, eventName);
}

void AnalyticsManager::Track(const std::string& eventName, const Properties& properties) {
    // `EventTracker` overloads `Track`, so its address alone is ambiguous; the listed types pick
    // the version with properties. `TrackFirst` needs the same.
    FanOut<const std::string&, const Properties&>(&EventTracker::Track, eventName, properties);
}

void AnalyticsManager::TrackFirst(const std::string& eventName, const Properties& properties) {
    FanOut<const std::string&, const Properties&>(&EventTracker::TrackFirst, eventName, properties);
}

void AnalyticsManager::UserUniqAppend(const std::string& name, const std::vector<std::string>& list) {
    FanOut(&EventTracker::UserUniqAppend, name, list);
}

void AnalyticsManager::CreateRole(const std::string& roleName) {
    FanOut(&EventTracker::CreateRole, roleName);
}

void AnalyticsManager::TrackPayEventToTencent(int payAmount) {
    FanOut(&EventTracker::TrackPayEventToTencent, payAmount);
}

void AnalyticsManager::TryPayEventDryRun(int payAmount) {
    FanOut(&EventTracker::TryPayEventDryRun, payAmount);
}

void AnalyticsManager::TrackMPAddFavorites(const std::string& wishType) {
    FanOut(&EventTracker::TrackMPAddFavorites, wishType);
}

void AnalyticsManager::TrackMPShare(const std::string& target, const Properties& properties) {
    FanOut(&EventTracker::TrackMPShare, target, properties);
}

}  // namespace services::Corvane::Analytics
