#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace engine {

/// Tells a listener from the others of its event. Never 0.
using ListenerId = std::uintptr_t;

/// A listener as a scene file gives it: a message sent to a node or a component.
struct Wire {
    Ref<Object> target;
    std::string method;
    Value argument;  ///< when null, the event's own first argument is sent

    void Send(const Value& eventArgument) const;
};

/// The part of `Event` that does not depend on its arguments.
class EventBase {
public:
    /// Removes the listener that was added last under `id`.
    void Remove(ListenerId id);
    void RemoveOwnedBy(const Object& owner);
    /// Removes every listener, the wired ones too.
    void Clear() { _listeners.reset(); }
    std::size_t Count() const;

    void AddWire(Wire wire);
    std::vector<Wire> Wires() const;

protected:
    struct Listener {
        ListenerId id = 0;
        Ref<Object> owner;
        std::shared_ptr<const void> callback;  ///< the event's `Callback`, or a `Wire`
        bool wired = false;

        bool Ended() const { return owner.WasSet() && !owner; }
    };

    ListenerId Append(Listener listener);
    void Erase(ListenerId id, const Object* owner);

    /// Replaced rather than changed while a call holds it.
    std::shared_ptr<std::vector<Listener>> _listeners;

private:
    std::vector<Listener>& Editable();
};

/// A multicast event. A call reaches the listeners that the event had when the call began, in the order added, except
/// those whose owner has been destroyed. An exception ends only the listener that threw it.
template <class... Args>
class Event : public EventBase {
public:
    using Callback = std::function<void(Args...)>;

    /// The listener ends with `owner`. Without an owner it stays until it is removed.
    ListenerId Add(Ref<Object> owner, Callback callback, ListenerId id = 0) {
        return callback ? Append({id, owner, std::make_shared<const Callback>(std::move(callback))}) : 0;
    }

    /// Adds a member function: `button->onClick.Add<&Menu::OnPlay>(this)`.
    template <auto Method, class T>
    void Add(T* owner) {
        const auto call = [owner](Args... args) { (owner->*Method)(args...); };
        Add(owner, call, IdOf<Method>());
    }

    using EventBase::Remove;
    template <auto Method>
    void Remove(const Object* owner) {
        Erase(IdOf<Method>(), owner);
    }

    void operator()(Args... args) const {
        const auto listeners = _listeners;
        if (!listeners)
            return;
        for (const Listener& listener : *listeners) {
            if (listener.Ended())
                continue;
            Guarded(listener.owner.Get(), [&] {
                if (listener.wired)
                    static_cast<const Wire*>(listener.callback.get())->Send(FirstOf(args...));
                else
                    (*static_cast<const Callback*>(listener.callback.get()))(args...);
            });
        }
    }

private:
    template <auto Method>
    static ListenerId IdOf() {
        static char unique;
        return reinterpret_cast<ListenerId>(&unique);
    }

    static Value FirstOf() { return {}; }
    template <class First, class... Rest>
    static Value FirstOf(const First& first, const Rest&...) {
        if constexpr (std::convertible_to<const First&, Value>)
            return first;
        else if constexpr (std::copy_constructible<First>)
            return Value::Box(first);
        else
            return {};
    }
};

}  // namespace engine
