#pragma once

#include <optional>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

/// Finds the part of the screen where a frame differs from the one shown before it, so that a small animation costs
/// the pixels it touches rather than the whole screen.
class ChangedArea {
public:
    /// Whether triangles of the state are sure to give the same pixels as when they were last drawn.
    using Seen = bool (*)(const DrawList::State&);

    /// The screen's pixels, a whole number each way, in which drawing `now` may give other colours than drawing
    /// `before` gave; empty when there are none, and nothing when that cannot be told short of drawing all of them.
    std::optional<Rect> Between(const DrawList& before, const DrawList& now, Vec2 screen, Seen seen);

private:
    struct Triangle {
        const DrawList::State* state;
        const std::uint32_t* corners;
    };

    static void List(const DrawList& list, const DrawList::Pass& pass, std::vector<Triangle>& triangles);

    std::vector<Triangle> _before;
    std::vector<Triangle> _now;
};

}  // namespace engine
