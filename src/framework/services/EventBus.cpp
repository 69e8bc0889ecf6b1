/*
 * Keeps the handlers of each event id and a queue of posted events. `Fire` only adds to the queue,
 * which `OnUpdate` empties through `FireNow`; calling `FireNow` directly reaches the subscribers
 * at once, ahead of whatever is queued.
 */
#include "framework/services/EventBus.h"

namespace framework {

using namespace engine;

namespace {

int IdOf(const EventBus::Args& args) {
    if (!args)
        throw Error("An event needs its arguments");
    return args->Id();
}

}  // namespace

ListenerId EventBus::Subscribe(int id, Ref<Object> owner, Handler handler, ListenerId key) {
    if (!handler)
        throw Error("A subscription needs a handler");
    return _subscribers[id].Add(owner, std::move(handler), key);
}

void EventBus::Unsubscribe(int id, ListenerId key) {
    if (const auto found = _subscribers.find(id); found != _subscribers.end())
        found->second.Remove(key);
}

int EventBus::Count(int id) const {
    const auto found = _subscribers.find(id);
    return found == _subscribers.end() ? 0 : static_cast<int>(found->second.Count());
}

void EventBus::Fire(Value sender, Args args) {
    // Called only for its check, so that missing arguments throw at the poster and not later in
    // `OnUpdate`.
    IdOf(args);
    _queue.emplace_back(std::move(sender), std::move(args));
}

void EventBus::FireNow(const Value& sender, const Args& args) {
    if (const auto found = _subscribers.find(IdOf(args)); found != _subscribers.end())
        found->second(sender, args);
}

void EventBus::OnUpdate() {
    // The queue is taken out whole before delivery. Events that handlers post go into the new,
    // empty queue and wait for the next update, and adding them cannot invalidate this loop.
    for (const auto& [sender, args] : std::exchange(_queue, {}))
        FireNow(sender, args);
}

}  // namespace framework
