#include "engine/render/GlContext.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

EGLDisplay OpenSurfaceless() {
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    return eglInitialize(display, nullptr, nullptr) ? display : EGL_NO_DISPLAY;
}

EGLDisplay OpenDisplay() {
    if (const EGLDisplay display = OpenSurfaceless(); display != EGL_NO_DISPLAY)
        return display;
    const EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return eglInitialize(display, nullptr, nullptr) ? display : EGL_NO_DISPLAY;
}

/// The display stays initialised: the driver is slow to load, and the next context finds it ready.
class OffscreenContext final : public GlContext {
public:
    OffscreenContext() {
        constexpr EGLint Version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        eglBindAPI(EGL_OPENGL_ES_API);
        _context = eglCreateContext(_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, Version);
        if (_context == EGL_NO_CONTEXT || !eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context))
            throw Error("There is no OpenGL ES 3 to draw with (EGL error {:#x})", eglGetError());
    }

    ~OffscreenContext() override {
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(_display, _context);
    }

private:
    EGLDisplay _display = OpenDisplay();
    EGLContext _context = EGL_NO_CONTEXT;
};

}  // namespace

std::shared_ptr<GlContext> GlContext::CreateOffscreen() {
    return std::make_shared<OffscreenContext>();
}

// A window's context loads the same driver, and the loader shares it. The display stays initialised, like that of an
// offscreen context, which would otherwise unload the driver again.
std::future<void> GlContext::LoadDriverAhead() {
    return std::async(std::launch::async, [] { OpenSurfaceless(); });
}

}  // namespace engine
