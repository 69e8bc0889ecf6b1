#pragma once

namespace binding {
class LuaState;
}
namespace engine {
class TypeRegistry;
}

namespace services {

void RegisterTypes(engine::TypeRegistry& types);
void Bind(binding::LuaState& lua);

/// The parts of `Bind`.
void BindBridges(binding::LuaState& lua);
void BindNet(binding::LuaState& lua);
void BindSdk(binding::LuaState& lua);

}  // namespace services
