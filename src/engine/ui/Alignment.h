#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Math.h"

namespace engine {

/// Where content lies in a rectangle that is larger than it.
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
constexpr std::string_view EnumNames(Alignment) {
    return "UpperLeft UpperCenter UpperRight MiddleLeft MiddleCenter MiddleRight LowerLeft LowerCenter LowerRight";
}

/// The share of the spare room that lies to the left of the content, and above it: 0, 0.5 or 1.
inline Vec2 AlignmentShares(Alignment alignment) {
    return Vec2(Vec2i(static_cast<int>(alignment) % 3, static_cast<int>(alignment) / 3)) * 0.5f;
}

}  // namespace engine
