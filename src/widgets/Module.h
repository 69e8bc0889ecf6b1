#pragma once

namespace engine {
class TypeRegistry;
}
namespace binding {
class LuaState;
}

/// The game's own UI widgets and effects, on top of the engine's, for the scripts to build screens with.
namespace widgets {

void RegisterTypes(engine::TypeRegistry& types);
void Bind(binding::LuaState& lua);

}  // namespace widgets
