#pragma once

#include <memory>

namespace engine {

/// An OpenGL ES 3 context, current for as long as it lives. A window provides its own.
class GlContext {
public:
    virtual ~GlContext() = default;

    /// One that needs no display. Throws when the system has none to give.
    static std::shared_ptr<GlContext> CreateOffscreen();
};

}  // namespace engine
