/*
 * Keeps an event's listeners in a shared vector that is copied on write. A running call holds the
 * vector, so `Editable` hands every change a copy and the call goes on over the old list.
 */
#include "engine/core/Event.h"

#include <algorithm>

namespace engine {

std::vector<EventBase::Listener>& EventBase::Editable() {
    if (!_listeners)
        _listeners = std::make_shared<std::vector<Listener>>();
    else if (_listeners.use_count() > 1)
        _listeners = std::make_shared<std::vector<Listener>>(*_listeners);
    return *_listeners;
}

ListenerId EventBase::Append(Listener listener) {
    static constinit ListenerId lastId = 0;  // far below the addresses that serve as ids
    if (listener.id == 0)
        listener.id = ++lastId;
    std::vector<Listener>& listeners = Editable();
    // Ended listeners are swept out only when the vector is full, which often spares it from
    // growing.
    if (listeners.size() == listeners.capacity())
        std::erase_if(listeners, [](const Listener& each) { return each.Ended(); });
    return listeners.emplace_back(std::move(listener)).id;
}

void EventBase::Erase(ListenerId id, const Object* owner) {
    if (!_listeners)
        return;
    std::vector<Listener>& listeners = Editable();
    // Searches from the back for the latest match. Objects that add the same method share its id,
    // so `owner` tells them apart.
    const auto found = std::find_if(listeners.rbegin(), listeners.rend(), [&](const Listener& each) {
        return each.id == id && (!owner || each.owner == owner);
    });
    // A reverse iterator's `base` lies one element further on, hence the `next`.
    if (found != listeners.rend())
        listeners.erase(std::next(found).base());
}

void EventBase::Remove(ListenerId id) {
    Erase(id, nullptr);
}

void EventBase::RemoveOwnedBy(const Object& owner) {
    if (_listeners)
        std::erase_if(Editable(), [&](const Listener& each) { return each.owner.Id() == owner.Id(); });
}

std::size_t EventBase::Count() const {
    return _listeners ? std::ranges::count_if(*_listeners, [](const Listener& each) { return !each.Ended(); }) : 0;
}

void EventBase::AddWire(Wire wire) {
    const Ref<Object> target = wire.target;
    // Id 0 makes `Append` assign a number, and the target as owner ends the wire with it.
    Append({0, target, std::make_shared<const Wire>(std::move(wire)), true});
}

std::vector<Wire> EventBase::Wires() const {
    std::vector<Wire> wires;
    if (_listeners)
        for (const Listener& listener : *_listeners)
            if (listener.wired && !listener.Ended())
                wires.push_back(*static_cast<const Wire*>(listener.callback.get()));
    return wires;
}

}  // namespace engine
