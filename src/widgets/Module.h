#pragma once

namespace engine {
class TypeRegistry;
}
namespace binding {
class LuaState;
}

namespace widgets {

void RegisterTypes(engine::TypeRegistry& types);
void Bind(binding::LuaState& lua);

}  // namespace widgets
