#pragma once

namespace engine {
class TypeRegistry;
}
namespace binding {
class LuaState;
}

/// The part of the host that stands on the services and widgets.
namespace host::startup {

void RegisterTypes(engine::TypeRegistry& types);
void Bind(binding::LuaState& lua);

}  // namespace host::startup
