#pragma once

namespace engine {
class TypeRegistry;
}
namespace binding {
class LuaState;
}

namespace host {

void RegisterTypes(engine::TypeRegistry& types);
/// The framework, and the host but for its start-up.
void Bind(binding::LuaState& lua);

namespace detail {
void BindFramework(binding::LuaState& lua);
void BindBase(binding::LuaState& lua);
void BindAssets(binding::LuaState& lua);
void BindScript(binding::LuaState& lua);
void BindEntityScripts(binding::LuaState& lua);
void BindScriptUtilities(binding::LuaState& lua);
}  // namespace detail

}  // namespace host
