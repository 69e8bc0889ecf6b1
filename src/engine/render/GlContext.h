#pragma once

#include <future>
#include <memory>
#include <optional>
#include <span>

#include "engine/core/Math.h"

namespace engine {

/// An OpenGL ES 3 context, current for as long as it lives. A window provides its own.
class GlContext {
public:
    virtual ~GlContext() = default;

    /// Whether the pixels drawn into the default framebuffer stay there from frame to frame, so that a frame needs to
    /// draw only what has changed. An offscreen context has no such framebuffer.
    virtual bool KeepsPixels() const { return false; }
    /// Shows what has been drawn into the default framebuffer, which has been flushed: with `parts`, in its pixels,
    /// only those have changed.
    virtual void Show(const std::optional<std::span<const Rect>>& /*parts*/) {}

    /// One that needs no display. Throws when the system has none to give.
    static std::shared_ptr<GlContext> CreateOffscreen();
    /// Loads the driver on a thread of its own, since that takes long and needs nothing else, so that the first
    /// context finds it ready. The result is ready once it is loaded, and waits for that when it is destroyed.
    [[nodiscard]] static std::future<void> LoadDriverAhead();
};

}  // namespace engine
