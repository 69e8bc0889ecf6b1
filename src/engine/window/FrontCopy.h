#pragma once

#include <memory>
#include <span>

#include "engine/core/Math.h"

namespace engine {

/// Shows parts of a window's back buffer by copying them to the front, where the desktop's GL can. A back buffer that
/// is never swapped keeps its pixels, so a frame needs to draw, and to hand to the desktop, only what has changed.
class FrontCopy {
public:
    /// Whether the desktop may have a way, so that a window's context with two buffers is worth a try.
    static bool MayBeFound();
    /// For the window's context, which is current and has two buffers: nothing when it cannot copy parts.
    static std::unique_ptr<FrontCopy> Find();

    virtual ~FrontCopy() = default;

    /// The parts are in the window's pixels, counted from the bottom left.
    virtual void Show(std::span<const Rect> parts) = 0;
};

}  // namespace engine
