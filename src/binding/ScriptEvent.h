#pragma once

#include "binding/Stack.h"

namespace binding {

/// What a script gets when it reads an event of a native object.
class ScriptEvent final : public engine::Shared {
public:
    /// `holder` is the object that the event is a member of.
    template <class... Args>
    static std::shared_ptr<ScriptEvent> For(engine::Event<Args...>& event, engine::Value holder) {
        auto made = std::make_shared<ScriptEvent>();
        made->_event = &event;
        made->_type = &typeid(event);
        made->_holder = std::move(holder);
        made->_add = [](engine::EventBase& base, const LuaFunction& listener, engine::Ref<engine::Object> owner) {
            static_cast<engine::Event<Args...>&>(base).Add(
                owner, detail::ScriptCallback<void, Args...>{listener.Reference()}, IdOf(listener));
        };
        made->_invoke = [](lua_State* L) {
            return detail::Invoker<void, ScriptEvent&, Args...>::Call(L, [](ScriptEvent& self, Args... args) {
                static_cast<engine::Event<Args...>&>(self.Event())(args...);
            });
        };
        return made;
    }

    /// The event itself. Throws when it takes other arguments.
    template <class E>
    E& As() const {
        if (*_type != typeid(E))
            throw BadArgument("the event takes other arguments");
        return static_cast<E&>(Event());
    }

    /// The id under which a script function listens, so that the same function removes it.
    static engine::ListenerId IdOf(const LuaFunction& listener) {
        return listener ? reinterpret_cast<engine::ListenerId>(listener.Reference()->Identity()) : 0;
    }

private:
    friend void BindEvents(LuaState& lua);

    engine::EventBase& Event() const;

    engine::EventBase* _event = nullptr;
    const std::type_info* _type = nullptr;
    engine::Value _holder;
    void (*_add)(engine::EventBase&, const LuaFunction&, engine::Ref<engine::Object>) = nullptr;
    lua_CFunction _invoke = nullptr;
};

void BindEvents(LuaState& lua);

}  // namespace binding
