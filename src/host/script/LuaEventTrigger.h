#pragma once

#include <functional>

#include "engine/ui/EventTrigger.h"

namespace host {

/// Hands nine of a UI object's events to script callbacks, in place of the trigger's own entries for them.
class LuaEventTrigger final : public engine::EventTrigger {
public:
    using Callback = std::function<void(const engine::PointerEvent&)>;

    void OnBeginDrag(const engine::PointerEvent& event) override { Call(OnLuaBeginDrag, event); }
    void OnDrag(const engine::PointerEvent& event) override { Call(OnLuaDrag, event); }
    void OnEndDrag(const engine::PointerEvent& event) override { Call(OnLuaEndDrag, event); }
    void OnPointerClick(const engine::PointerEvent& event) override { Call(OnLuaPointerClick, event); }
    void OnPointerDown(const engine::PointerEvent& event) override { Call(OnLuaPointerDown, event); }
    void OnPointerUp(const engine::PointerEvent& event) override { Call(OnLuaPointerUp, event); }
    void OnPointerExit(const engine::PointerEvent& event) override { Call(OnLuaPointerExit, event); }
    void OnScroll(const engine::PointerEvent& event) override { Call(OnLuaScroll, event); }
    void OnCancel(const engine::PointerEvent& event) override { Call(OnLuaOnCancel, event); }

    void ResetPressedState() {}
    void ClearLuaEvent() {}

    Callback OnLuaBeginDrag;
    Callback OnLuaDrag;
    Callback OnLuaEndDrag;
    Callback OnLuaPointerClick;
    Callback OnLuaPointerDown;
    Callback OnLuaPointerUp;
    Callback OnLuaPointerExit;
    Callback OnLuaScroll;
    Callback OnLuaOnCancel;

private:
    /// On a copy, because the callback may replace itself.
    static void Call(Callback callback, const engine::PointerEvent& event) {
        if (callback)
            callback(event);
    }
};

}  // namespace host
