#pragma once

namespace binding {

class LuaState;

/// As much of the engine as scripts need to build screens. Other modules' classes derive from these, so it comes first.
void BindEngine(LuaState& lua);

namespace detail {
void BindScene(LuaState& lua);
void BindUi(LuaState& lua);
}  // namespace detail

}  // namespace binding
