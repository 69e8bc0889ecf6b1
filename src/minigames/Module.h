#pragma once

namespace binding {
class LuaState;
}

namespace engine {
class TypeRegistry;
}

/// The three games that the scripts start and end: food serving (a10), make ten (a11) and sliding merge (a12).
namespace minigames {

void RegisterTypes(engine::TypeRegistry& types);
void Bind(binding::LuaState& lua);

}  // namespace minigames
