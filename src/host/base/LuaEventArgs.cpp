#include "host/base/LuaEventArgs.h"

#include "host/base/GameEntry.h"

namespace host {

using namespace engine;

void LuaEventArgs::Post(Value sender, int eventId, Value userData) {
    if (const Ref<framework::EventBus> events = GameEntry::Event())
        events->Fire(std::move(sender), std::make_shared<LuaEventArgs>(eventId, std::move(userData)));
}

void EventHelper::Subscribe(int id, framework::EventBus::Handler handler) {
    if (!eventDict.emplace(id, GameEntry::Event()->Subscribe(id, _owner, std::move(handler))).second)
        throw Error("The event {} has a handler already", id);
}

void EventHelper::Destroy() {
    if (const Ref<framework::EventBus> events = GameEntry::Event())
        for (const auto& [id, key] : eventDict)
            events->Unsubscribe(id, key);
    eventDict.clear();
}

}  // namespace host
