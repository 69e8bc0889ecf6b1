#pragma once

#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"

namespace host {

/// Waits for routines to await.
struct WaitForUtils {
    using Wait = decltype(engine::NextFrame());

    static Wait WaitFrame() { return engine::EndOfFrame(); }

    /// In game time; the same object for the same number of seconds.
    static const Wait& WaitForSecond(float seconds) {
        const float key = std::isnan(seconds) ? 0 : seconds;
        return engine::The<WaitForUtils>().times.try_emplace(key, engine::Seconds(key)).first->second;
    }

    static Wait WaitForSecondsRealtime(float seconds) { return engine::RealSeconds(seconds); }

    std::map<float, Wait> times;
};

}  // namespace host
