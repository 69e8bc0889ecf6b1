#include "engine/window/FrontCopy.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "engine/core/Strings.h"

// Last, for its macros.
#include <GL/glx.h>

namespace engine {
namespace {

using CopySubBuffer = void(Display*, GLXDrawable, int, int, int, int);

/// The GLX of the X11 desktop, where Mesa copies a part of the back buffer to the window alone.
class GlxFrontCopy final : public FrontCopy {
public:
    bool Start() {
        // SDL may draw with EGL instead, and then no GLX context is current.
        const GLXContext context = GetCurrentContext();
        if (!context || context != SDL_GL_GetCurrentContext())
            return false;
        _display = GetCurrentDisplay();
        _drawable = GetCurrentDrawable();
        int screen = 0;
        if (!_display || !_drawable || QueryContext(_display, context, GLX_SCREEN, &screen) != Success)
            return false;
        const char* extensions = QueryExtensionsString(_display, screen);
        if (!extensions || std::ranges::count(Split(extensions, " "), "GLX_MESA_copy_sub_buffer") == 0)
            return false;
        _copy = reinterpret_cast<CopySubBuffer*>(
            GetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
        return _copy != nullptr;
    }

    void Show(std::span<const Rect> parts) override {
        // Each copy flushes what has been drawn first.
        for (const Rect& part : parts)
            _copy(_display, _drawable, RoundToInt(part.x), RoundToInt(part.y), RoundToInt(part.width),
                  RoundToInt(part.height));
    }

private:
    SharedLibrary library{"libGL.so.1"};  // which SDL has loaded already when it draws with GLX
    LIBRARY_FUNCTION(glX, GetCurrentContext);
    LIBRARY_FUNCTION(glX, GetCurrentDisplay);
    LIBRARY_FUNCTION(glX, GetCurrentDrawable);
    LIBRARY_FUNCTION(glX, QueryContext);
    LIBRARY_FUNCTION(glX, QueryExtensionsString);
    LIBRARY_FUNCTION(glX, GetProcAddressARB);

    Display* _display = nullptr;
    GLXDrawable _drawable = 0;
    CopySubBuffer* _copy = nullptr;
};

}  // namespace

bool FrontCopy::MayBeFound() {
    return std::string_view(SDL_GetCurrentVideoDriver()) == "x11";
}

std::unique_ptr<FrontCopy> FrontCopy::Find() {
    try {
        auto copy = std::make_unique<GlxFrontCopy>();
        return copy->Start() ? std::move(copy) : nullptr;
    } catch (const Error&) {
        return nullptr;  // no GLX
    }
}

}  // namespace engine
