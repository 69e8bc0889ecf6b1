#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "host/Module.h"
#include "host/script/CLuaTableBehaviour.h"
#include "host/script/LuaComponent.h"
#include "host/script/ModuleTableBinding.h"

namespace host {
namespace {

using namespace binding;
using engine::ValueList;

std::optional<ValueList> CallFunction(LuaComponent& self, std::string_view name, std::optional<ValueList> arguments) {
    ValueList results = self.CallFunction(name, arguments.value_or(ValueList()));
    return results.empty() ? std::nullopt : std::optional(std::move(results));
}

template <class Record>
void BindInjected(LuaState& lua, const std::string& name) {
    Class<Record>(lua, name)
        .template Constructor<>()
        .template Field<&Record::name>("name")
        .template Field<&Record::value>("value");
}

void BindLuaComponent(LuaState& lua) {
    Class<LuaComponent>(lua, "LuaComponent")
        .Base<engine::Component>()
        .Method<&LuaComponent::Initialization>("Initialization")
        .Method<&LuaComponent::RequireLuaGame>("RequireLuaGame")
        .Method<&CallFunction>("CallFunction")
        .Method<&LuaComponent::DoFile>("DoFile")
        .Method<&LuaComponent::LuaRequire>("LuaRequire")
        .Method<&LuaComponent::GetLuaTable>("GetLuaTable")
        .Method<&LuaComponent::GetLuaState>("GetLuaState")
        .Method<&LuaComponent::LuaGC>("LuaGC")
        .Method<&LuaComponent::Close>("Close")
        .Field<&LuaComponent::luaStart>("luaStart");
}

void BindBehaviours(LuaState& lua) {
    BindInjected<Injection>(lua, "Injection");
    BindInjected<FloatObject>(lua, "FloatObject");
    BindInjected<StringObject>(lua, "StringObject");
    BindInjected<ArrayStringObject>(lua, "ArrayStringObject");
    BindInjected<FloatStringObject>(lua, "FloatStringObject");

    using Behaviour = CLuaTableBehaviour;
    ModuleTableClass<Behaviour>(lua, "CLuaTableBehaviour")
        .Base<framework::FormLogic>()
        .Field<&Behaviour::m_CanvasGroup>("m_CanvasGroup")
        .Method<&Behaviour::SetStatic>("SetStatic")
        .Method<&Behaviour::OnEnable>("OnEnable")
        .Method<&Behaviour::OnDisable>("OnDisable")
        .Method<&Behaviour::AddClick>("AddClick")
        .Method<&Behaviour::AddToggleClick>("AddToggleClick")
        .Method<&Behaviour::AddEndEdit>("AddEndEdit")
        .Method<&Behaviour::AddEventTrigger>("AddEventTrigger")
        .Method<&Behaviour::AddNotifySystem>("AddNotifySystem")
        .Method<&Behaviour::RemoveClick>("RemoveClick")
        .Method<&Behaviour::RemoveToggleClick>("RemoveToggleClick")
        .Method<&Behaviour::RemoveEndEdit>("RemoveEndEdit")
        .Method<&Behaviour::RemoveEventTrigger>("RemoveEventTrigger")
        .Method<&Behaviour::RemoveNotifySystem>("RemoveNotifySystem")
        .Method<&Behaviour::ClearLuaEvent>("ClearLuaEvent");

    Class<CUIBase>(lua, "CUIBase")
        .Base<Behaviour>()
        .Method<&CUIBase::IsDesroy>("IsDesroy")
        .Method<&CUIBase::SetParentName>("SetParentName");
}

}  // namespace

void detail::BindScript(LuaState& lua) {
    BindLuaComponent(lua);
    BindBehaviours(lua);
}

}  // namespace host
