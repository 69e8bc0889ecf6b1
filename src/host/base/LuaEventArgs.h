#pragma once

#include <map>

#include "engine/scene/Fields.h"
#include "framework/services/EventBus.h"

namespace host {

/// Event arguments with an id of the caller's choice and any user data.
class EventParams : public framework::EventArgs {
public:
    explicit EventParams(int eventId, engine::Value userData = {})
        : UserData(std::move(userData)), m_EventId(eventId) {}

    int Id() const override { return m_EventId; }

    engine::Value UserData;

private:
    int m_EventId;
};

/// The events by which native code and the scripts signal each other.
class LuaEventArgs final : public EventParams {
public:
    /// From the scripts, with the `CustomVersion`.
    static constexpr int GetNewVerSuccess = -1;
    /// All script bundles are loaded, and the scripts own the game.
    static constexpr int UpdateComplete = -2;
    /// From the scripts: the player has accepted the update.
    static constexpr int SureUpdate = -3;
    /// The scripts have started.
    static constexpr int LuaInitUpdate = -4;
    /// A behaviour has called its table; with the module's file name, "_" and the function's name.
    static constexpr int CSCallLuaFunc = -5;
    /// From the scripts: their device-model data is loaded.
    static constexpr int PhoneModelsLoadComplete = -6;

    using EventParams::EventParams;

    /// Posts a new one, unless the framework has shut down.
    static void Post(engine::Value sender, int eventId, engine::Value userData = {});
};

/// Remembers subscriptions, one an id, so that they can be ended together.
class EventHelper {
public:
    /// Throws for an id that it holds already.
    void Subscribe(int id, framework::EventBus::Handler handler);
    void Destroy();

    template <class T>
    static T GetUserData(const framework::EventArgs& args) {
        return engine::FromValue<T>(dynamic_cast<const EventParams&>(args).UserData);
    }

private:
    /// Its subscriptions cannot outlive the helper.
    engine::Object _owner;
    std::map<int, engine::ListenerId> eventDict;
};

}  // namespace host
