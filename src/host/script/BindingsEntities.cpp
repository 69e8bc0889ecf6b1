/*
 * Registers three script classes with a Lua state: the table behaviour for entities,
 * LuaEntityLogic and LuaEventTrigger. The contact methods are generated from
 * Behaviour::ContactFunctions, so the names bound here and the names that physics contacts use
 * come from one array. A script that calls such a method goes through Forward and so obeys
 * m_IsTrigger, just as a contact does that arrives by OnContact. The other two classes are listed
 * by hand.
 */
#include "host/Module.h"
#include "host/script/CLuaTableEntityBehaviour.h"
#include "host/script/LuaEntityLogic.h"
#include "host/script/LuaEventTrigger.h"
#include "host/script/ModuleTableBinding.h"

namespace host {
namespace {

using namespace binding;
using Behaviour = CLuaTableEntityBehaviour;

// Gives an array index a function of its own, because the binding takes its method as a template
// argument. Index 7, for example, makes the function that forwards to "OnTriggerStay".
template <std::size_t Index>
void ForwardContact(Behaviour& self, const engine::Value& data) {
    self.Forward(Behaviour::ContactFunctions[Index], data);
}

// The fold over the comma operator makes one Method call per index, in array order, so a name
// added to ContactFunctions is bound without a change here.
template <std::size_t... Index>
void BindContacts(LuaState& lua, std::index_sequence<Index...>) {
    Class<Behaviour> bound(lua, "CLuaTableEntityBehaviour");
    bound.Base<CLuaTableBehaviour>();
    (bound.Method<&ForwardContact<Index>>(Behaviour::ContactFunctions[Index]), ...);
}

}  // namespace

void detail::BindEntityScripts(LuaState& lua) {
    BindContacts(lua, std::make_index_sequence<Behaviour::ContactFunctions.size()>());

    ModuleTableClass<LuaEntityLogic>(lua, "LuaEntityLogic")
        .Base<engine::Component>()
        .Field<&LuaEntityLogic::DebugInfo>("DebugInfo");

    Class<LuaEventTrigger>(lua, "LuaEventTrigger")
        .Base<engine::EventTrigger>()
        .Field<&LuaEventTrigger::OnLuaBeginDrag>("OnLuaBeginDrag")
        .Field<&LuaEventTrigger::OnLuaDrag>("OnLuaDrag")
        .Field<&LuaEventTrigger::OnLuaEndDrag>("OnLuaEndDrag")
        .Field<&LuaEventTrigger::OnLuaPointerClick>("OnLuaPointerClick")
        .Field<&LuaEventTrigger::OnLuaPointerDown>("OnLuaPointerDown")
        .Field<&LuaEventTrigger::OnLuaPointerUp>("OnLuaPointerUp")
        .Field<&LuaEventTrigger::OnLuaPointerExit>("OnLuaPointerExit")
        .Field<&LuaEventTrigger::OnLuaScroll>("OnLuaScroll")
        .Field<&LuaEventTrigger::OnLuaOnCancel>("OnLuaOnCancel")
        .Method<&LuaEventTrigger::OnBeginDrag>("OnBeginDrag")
        .Method<&LuaEventTrigger::OnDrag>("OnDrag")
        .Method<&LuaEventTrigger::OnEndDrag>("OnEndDrag")
        .Method<&LuaEventTrigger::OnPointerClick>("OnPointerClick")
        .Method<&LuaEventTrigger::OnPointerDown>("OnPointerDown")
        .Method<&LuaEventTrigger::OnPointerUp>("OnPointerUp")
        .Method<&LuaEventTrigger::OnPointerExit>("OnPointerExit")
        .Method<&LuaEventTrigger::OnScroll>("OnScroll")
        .Method<&LuaEventTrigger::OnCancel>("OnCancel")
        .Method<&LuaEventTrigger::ResetPressedState>("ResetPressedState")
        .Method<&LuaEventTrigger::ClearLuaEvent>("ClearLuaEvent");
}

}  // namespace host
