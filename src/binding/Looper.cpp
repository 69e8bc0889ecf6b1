#include "binding/Looper.h"

#include "binding/Stack.h"
#include "engine/core/Time.h"

namespace binding {

using namespace engine;

void StartRuntime(LuaState& lua) {
    lua.DoFile("tolua.lua");
}

void Looper::Attach(LuaState& lua) {
    const auto find = [&lua](std::string_view name) -> Advance {
        const LuaFunction function(lua.Global(name));
        if (!function)
            throw Error("The start-up script has not defined {}", name);
        return detail::ScriptCallback<void, float, float>{function.Reference()};
    };
    _fixedUpdate = find("Frame.FixedUpdate.Advance");
    _update = find("Frame.Update.Advance");
    _lateUpdate = find("Frame.LateUpdate.Advance");
}

void Looper::OnFixedUpdate() {
    if (_fixedUpdate)
        _fixedUpdate(Time::FixedDelta, Time::FixedDelta);
}

void Looper::OnUpdate() {
    if (_update)
        _update(The<Time>().Delta(), The<Time>().UnscaledDelta());
}

void Looper::OnLateUpdate() {
    if (_lateUpdate)
        _lateUpdate(The<Time>().Delta(), The<Time>().UnscaledDelta());
}

}  // namespace binding
