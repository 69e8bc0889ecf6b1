/*
 * Sets the contract between the code that reports events and the services that receive them.
 * Callers use the static methods of `AnalyticsManager`, which repeat the operations of
 * `EventTracker`; each registered tracker translates them for its service. Properties travel as
 * plain value maps, and a dynamic property is a callback object that the tracker asks when an
 * event is made.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace services::Corvane::Analytics {

using Properties = engine::ValueMap;

struct DefaultEvents {
    static constexpr const char* Login = "login";
    static constexpr const char* Register = "register";
    static constexpr const char* EnterHomeScene = "enter_home_scene";
    static constexpr const char* GameStart = "game_start";
    static constexpr const char* GameEnd = "game_end";
};

/// Properties that are read anew for every event.
class IDynamicProperty : public engine::Shared {
public:
    // The client behind the receiver tracker calls this inside `Track`, for automatic events too.
    // The result wins over the default properties and yields to the event's own.
    virtual Properties GetDynamicDefaultProperties() = 0;
};

/// Connects the fan-out to one analytics service.
class EventTracker : public engine::Shared {
public:
    // Both client trackers ignore the argument and read the user from `Information`, which must be
    // up to date before the call.
    virtual void SetUserId(const std::string& userId) = 0;
    // Starts a clock for that name; the next event of the name carries the seconds passed.
    virtual void TimeEvent(const std::string& eventName) = 0;
    virtual void Track(const std::string& eventName, const Properties& properties) = 0;
    // The receiver tracker adds the `UID` for the service to check; the attribution tracker sends
    // an ordinary event.
    virtual void TrackFirst(const std::string& eventName, const Properties& properties) = 0;
    // The client trackers merge these into the properties of later events, whereas user properties
    // go out as records of their own.
    virtual void SetDefaultProperties(const Properties& properties) = 0;
    // The receiver tracker accepts null, which yields no dynamic properties; the attribution
    // tracker ignores the call.
    virtual void SetDynamicDefaultProperties(const std::shared_ptr<IDynamicProperty>& dynamicProperty) = 0;
    virtual void SetUserProperties(const Properties& properties) = 0;
    virtual void SetUserFirstProperties(const Properties& properties) = 0;
    virtual void AddUserProperties(const Properties& properties) = 0;
    virtual void UserUniqAppend(const std::string& name, const std::vector<std::string>& list) = 0;
    // For this and the operations below, the receiver tracker does nothing, and the attribution
    // tracker sends an event for each.
    virtual void CreateRole(const std::string& roleName) = 0;
    virtual void TrackPayEventToTencent(int payAmount) = 0;
    virtual void TryPayEventDryRun(int payAmount) = 0;
    virtual void TrackMPAddFavorites(const std::string& wishType) = 0;
    virtual void TrackMPShare(const std::string& target, const Properties& properties) = 0;

    // An override of the virtual `Track` hides this overload in the derived class, so call it
    // through an `EventTracker`.
    void Track(const std::string& eventName) { Track(eventName, {}); }
    void TrackFirst(const std::string& eventName) { TrackFirst(eventName, {}); }

    std::string tag;
};

/// Hands every call to each tracker, in the order registered. A tracker's exception ends the call, and so does
/// registering another during it.
class AnalyticsManager {
public:
    // Throws on null. Duplicates are not filtered: a tracker added twice gets every call twice.
    static void AddEventTracker(std::shared_ptr<EventTracker> tracker);

    static void SetUserId(const std::string& userId);
    static void SetDynamicDefaultProperties(const std::shared_ptr<IDynamicProperty>& dynamicProperty);
    static void SetDefaultProperties(const Properties& properties);
    static void SetUserProperties(const Properties& properties);
    static void SetUserFirstProperties(const Properties& properties);
    static void AddUserProperties(const Properties& properties);
    static void TimeEvent(const std::string& eventName);
    static void Track(const std::string& eventName, const Properties& properties = {});
    static void TrackFirst(const std::string& eventName, const Properties& properties = {});
    static void UserUniqAppend(const std::string& name, const std::vector<std::string>& list);
    static void CreateRole(const std::string& roleName);
    static void TrackPayEventToTencent(int payAmount);
    static void TryPayEventDryRun(int payAmount);
    static void TrackMPAddFavorites(const std::string& wishType);
    static void TrackMPShare(const std::string& target, const Properties& properties);

    /// In `The<AnalyticsManager>()`.
    std::vector<std::shared_ptr<EventTracker>> Trackers;
};

}  // namespace services::Corvane::Analytics
