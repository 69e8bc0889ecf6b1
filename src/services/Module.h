#pragma once

namespace binding {
class LuaState;
}
namespace engine {
class TypeRegistry;
}

/// The online services: the SDK and its backend, the platform bridges, analytics, and the game server's sockets and
/// downloads.
namespace services {

void RegisterTypes(engine::TypeRegistry& types);
void Bind(binding::LuaState& lua);

/// The parts of `Bind`.
void BindBridges(binding::LuaState& lua);
void BindNet(binding::LuaState& lua);
void BindSdk(binding::LuaState& lua);

}  // namespace services
