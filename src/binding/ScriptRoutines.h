#pragma once

#include "binding/Stack.h"
#include "engine/scene/Component.h"

namespace binding {

/// Gives the scripts `Routine`: functions that wait for frames and seconds, stepped by `host`.
void OpenRoutines(LuaState& lua, engine::Component& host);

/// A native routine that a script has been handed, to start or to wait for. It runs once.
struct PendingRoutine final : engine::Shared {
    std::optional<engine::Routine> routine;
};

template <>
struct Stack<engine::Routine> {
    static void Push(lua_State* L, engine::Routine routine) {
        auto pending = std::make_shared<PendingRoutine>();
        pending->routine = std::move(routine);
        detail::PushShared(L, std::move(pending));
    }
};

}  // namespace binding
