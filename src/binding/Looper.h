#pragma once

#include "binding/LuaValue.h"
#include "engine/scene/Component.h"

namespace binding {

/// Runs the binding's own start-up script, "tolua.lua", through the state's reader.
void StartRuntime(LuaState& lua);

/// Advances the scripts' update, late-update and fixed-update lists, which the start-up script keeps in `Frame`.
class Looper final : public engine::Component {
public:
    void Attach(LuaState& lua);

    void OnFixedUpdate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    /// `Never` while the lists have no listeners.
    double SecondsToNextUpdate() const override;

private:
    using Advance = std::function<void(float delta, float unscaledDelta)>;

    /// This frame's time for the lists.
    static float Seconds(bool unscaled);

    Advance _fixedUpdate;
    Advance _update;
    Advance _lateUpdate;
    std::function<bool()> _isIdle;
};

}  // namespace binding
