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
    if (const LuaFunction isIdle(lua.Global("Frame.IsIdle")); isIdle)
        _isIdle = detail::ScriptCallback<bool>{isIdle.Reference()};
}

double Looper::SecondsToNextUpdate() const {
    if (!_fixedUpdate && !_update && !_lateUpdate)
        return Never;
    try {
        return _isIdle && _isIdle() ? Never : 0;
    } catch (const std::exception&) {  // a script that has replaced the lists is asked every frame
        return 0;
    }
}

void Looper::OnFixedUpdate() {
    if (_fixedUpdate)
        _fixedUpdate(Time::FixedDelta, Time::FixedDelta);
}

void Looper::OnUpdate() {
    if (_update)
        _update(Seconds(false), Seconds(true));
}

void Looper::OnLateUpdate() {
    if (_lateUpdate)
        _lateUpdate(Seconds(false), Seconds(true));
}

float Looper::Seconds(bool unscaled) {
    // The game sleeps only while the lists are empty, so that what a frame that passes a sleep finds in them was added
    // in that frame, once the sleep was over.
    const Time& time = The<Time>();
    return time.DeltaFor(time.Frame(), unscaled);
}

}  // namespace binding
