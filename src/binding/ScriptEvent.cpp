/*
 * Lets scripts add, remove and invoke listeners through one class, whatever arguments an event
 * takes. What depends on those arguments goes through two function pointers that each wrapper was
 * given when it was made. The event is a bare pointer into its holder, so it is reached through a
 * check that the holder still exists.
 */
#include "binding/ScriptEvent.h"

#include "binding/Class.h"

namespace binding {

engine::EventBase& ScriptEvent::Event() const {
    if (_holder.IsNull())
        throw engine::Error("the event's object has been destroyed");
    return *_event;
}

void BindEvents(LuaState& lua) {
    const std::string name = "Binding.Event";
    Class<ScriptEvent>(lua, name)
        .Method("AddListener",
                [](ScriptEvent& self, const LuaFunction& listener) {
                    if (!listener)
                        throw BadArgument("expected a function, got nil");
                    self._add(self.Event(), listener, self._holder.AsObject());
                })
        .Method("RemoveListener", [](ScriptEvent& self,
                                     const LuaFunction& listener) { self.Event().Remove(ScriptEvent::IdOf(listener)); })
        .Method("RemoveAllListeners", [](ScriptEvent& self) { self.Event().Clear(); });

    // Its parameters are each event's own.
    const auto invoke = [](lua_State* L) {
        const ScriptEvent* self = detail::ToInstance<ScriptEvent>(L, 1);
        // Without an instance there is no typed invoker to call, so one that expects just the
        // event deals with the bad first argument.
        return self ? self->_invoke(L) : detail::Invoker<void, ScriptEvent&>::Call(L, [](ScriptEvent&) {});
    };
    ClassRegistry& classes = lua.Classes();
    classes.Define(classes.Declare(name, nullptr, nullptr, nullptr), MemberKind::Method, "Invoke",
                   {invoke, detail::Invoker<void, ScriptEvent&, std::optional<engine::Value>>::Misfit});
}

}  // namespace binding
