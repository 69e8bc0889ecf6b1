#pragma once

#include <string_view>

#include "engine/input/Input.h"

namespace widgets {

/// Tells a tap on the interface from a tap on the game world.
class InputExtension {
public:
    /// Whether the front-most object at the point is a graphic whose name does not begin with the prefix. An empty
    /// prefix excludes nothing.
    static bool Raycast(engine::Vec2 screenPosition, std::string_view filterPrefix);
    static bool IsRaycastUI(const engine::Touch& touch, std::string_view filter = {});
    static bool IsMouseRaycastUI(std::string_view filter = {});
};

}  // namespace widgets
