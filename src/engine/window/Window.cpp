#include "engine/window/Window.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Clipboard.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/window/FrontCopy.h"

namespace engine {
namespace {

/// The kind of event that ends a wait for no other reason; 0 while no window is open.
std::atomic<Uint32> wakeEvent = 0;

/// Where the video driver has no way to wait for events, SDL's wait looks every millisecond; but no player's input
/// comes through such a driver either, so that a wait there waits for `Window::Wake` alone.
struct QuietWait {
    std::mutex mutex;
    std::condition_variable woken;
    bool pending = false;
};

QuietWait& Quiet() {
    static QuietWait wait;
    return wait;
}

class DesktopClipboard final : public Clipboard {
public:
    std::string GetText() const override {
        const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
        return text ? text.get() : "";
    }
    void SetText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
};

/// The same shape, no larger than the desktop has room for.
Vec2i FitToDesktop(Vec2 size, int display) {
    constexpr int TitleBar = 48;
    SDL_Rect desktop;
    if (SDL_GetDisplayUsableBounds(display, &desktop) != 0 || desktop.h <= TitleBar)
        return size;
    const Vec2 room = Vec2(desktop.w, desktop.h - TitleBar) / size;
    return glm::max(glm::round(size * std::min({1.0f, room.x, room.y})), 1.0f);
}

std::optional<MouseButton> ButtonOf(int button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

void PushKey(const SDL_KeyboardEvent& event) {
    struct Binding {
        SDL_Keycode code;
        Key key;
        bool needsControl = false;
    };
    static constexpr Binding Bindings[] = {
        {SDLK_ESCAPE, Key::Escape},  {SDLK_AC_BACK, Key::Escape},    {SDLK_RETURN, Key::Enter},
        {SDLK_KP_ENTER, Key::Enter}, {SDLK_TAB, Key::Tab},           {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_DELETE, Key::Delete},  {SDLK_LEFT, Key::Left},         {SDLK_RIGHT, Key::Right},
        {SDLK_UP, Key::Up},          {SDLK_DOWN, Key::Down},         {SDLK_HOME, Key::Home},
        {SDLK_END, Key::End},        {SDLK_a, Key::SelectAll, true}, {SDLK_c, Key::Copy, true},
        {SDLK_x, Key::Cut, true},    {SDLK_v, Key::Paste, true},
    };
    const Binding* binding = std::ranges::find(Bindings, event.keysym.sym, &Binding::code);
    if (binding == std::end(Bindings))
        return;
    // A shortcut's letter may be let go after the control key.
    const bool down = event.state == SDL_PRESSED;
    const bool control = (event.keysym.mod & KMOD_CTRL) != 0;
    if (!binding->needsControl || control || (!down && The<Input>().IsHeld(binding->key)))
        The<Input>().PushKey(binding->key, down);
}

}  // namespace

// Where there is no session bus, libdbus, which SDL opens, forks to start one. A child forked from a process with
// other threads may wait for good on a lock that one of them held, and the window would wait for that child: a game
// needs no bus that it has to start itself. A bus that the system runs is found as before.
void Window::PrepareProcess() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if ((address && *address) || (runtime && *runtime && std::filesystem::exists(std::string(runtime) + "/bus")))
        return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

namespace {

[[noreturn]] void FailToOpen() {
    const std::string reason = SDL_GetError();
    SDL_Quit();
    throw Error("The window cannot be opened: {}", reason);
}

}  // namespace

Window::Window() {
    PrepareProcess();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        FailToOpen();
    // Left to itself SDL falls back on a window that nobody can see.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen" && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        SDL_SetError("there is no display; --headless needs none");
        FailToOpen();
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    const Vec2i size = FitToDesktop(The<Screen>().Size(), 0);
    _window = SDL_CreateWindow("Quillaban", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A back buffer that is never swapped keeps its pixels, so that a frame draws only what has changed, and shows only
    // that where the parts can be copied to the front. Elsewhere one buffer keeps what it shows: with two, what the
    // back buffer holds after a swap is undefined, and there is no way to ask a software driver what it holds.
    if (_window && FrontCopy::MayBeFound()) {
        _context = SDL_GL_CreateContext(_window);
        _frontCopy = _context ? FrontCopy::Find() : nullptr;
        if (_context && !_frontCopy)
            SDL_GL_DeleteContext(std::exchange(_context, nullptr));
    }
    if (!_context) {
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 0);
        _context = _window ? SDL_GL_CreateContext(_window) : nullptr;
    }
    _keepsPixels = _context != nullptr;
    if (!_context) {
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        _context = _window ? SDL_GL_CreateContext(_window) : nullptr;
    }
    if (!_context)
        FailToOpen();
    SDL_GL_SetSwapInterval(1);
    wakeEvent = SDL_RegisterEvents(1);
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    _waitsQuietly = driver == "offscreen" || driver == "dummy";
    ReportSize();
    Engine::Current().Provide<Clipboard>(std::make_shared<DesktopClipboard>());
}

Window::~Window() {
    wakeEvent = 0;
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_Quit();
}

void Window::PumpEvents() {
    FollowScreen();
    if (const bool wanted = The<Input>().wantsText; wanted != (SDL_IsTextInputActive() == SDL_TRUE))
        (wanted ? SDL_StartTextInput : SDL_StopTextInput)();
    (The<Screen>().neverSleep ? SDL_DisableScreenSaver : SDL_EnableScreenSaver)();
    if (const std::unique_ptr<SDL_Event> waited = std::move(_waited))
        Handle(*waited);
    for (SDL_Event event; SDL_PollEvent(&event) != 0;)
        Handle(event);
}

void Window::WaitForEvent(double seconds) {
    if (_waited)
        return;
    if (_waitsQuietly) {
        QuietWait& quiet = Quiet();
        std::unique_lock lock(quiet.mutex);
        const auto woken = [&quiet] { return quiet.pending; };
        if (seconds < 1e9)
            quiet.woken.wait_for(lock, std::chrono::duration<double>(seconds), woken);
        else
            quiet.woken.wait(lock, woken);
        quiet.pending = false;
        return;
    }
    auto event = std::make_unique<SDL_Event>();
    constexpr double Longest = 1 << 30;  // milliseconds, in an int
    const bool came = seconds * 1000 < Longest
                          ? SDL_WaitEventTimeout(event.get(), static_cast<int>(std::ceil(seconds * 1000))) != 0
                          : SDL_WaitEvent(event.get()) != 0;
    if (came)
        _waited = std::move(event);
}

void Window::Wake() {
    if (const Uint32 type = wakeEvent; type != 0 && type != static_cast<Uint32>(-1)) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    }
    QuietWait& quiet = Quiet();
    const std::scoped_lock lock(quiet.mutex);
    quiet.pending = true;
    quiet.woken.notify_all();
}

void Window::Present() {
    if ((SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0)
        return;
    The<Renderer>().DrawToWindow(std::exchange(_damaged, false));
}

void Window::Show(const std::optional<std::span<const Rect>>& parts) {
    if (!_frontCopy) {
        SDL_GL_SwapWindow(_window);
        return;
    }
    Vec2i pixels;
    SDL_GL_GetDrawableSize(_window, &pixels.x, &pixels.y);
    const Rect whole = Rect::Between({}, Vec2(pixels));
    _frontCopy->Show(parts ? *parts : std::span(&whole, 1));
}

void Window::FollowScreen() {
    if (The<Screen>().Size() == _reportedSize)
        return;
    Vec2i points;
    SDL_GetWindowSize(_window, &points.x, &points.y);
    points = FitToDesktop(The<Screen>().Size() * Vec2(points) / _reportedSize, SDL_GetWindowDisplayIndex(_window));
    SDL_SetWindowSize(_window, points.x, points.y);
    ReportSize();
}

void Window::ReportSize() {
    // The desktop's GL gives the back buffer the window's size only when it is swapped. One that is never swapped
    // would keep its first size: the parts copied from it would land in the wrong place, and those of a larger window
    // would reach outside it, which ends the program. What the swap shows is what the window showed already, and the
    // next frame draws it whole.
    if (_frontCopy)
        SDL_GL_SwapWindow(_window);
    _damaged = true;
    Vec2i pixels;
    SDL_GL_GetDrawableSize(_window, &pixels.x, &pixels.y);
    The<Screen>().Resize(pixels.x, pixels.y);
    _reportedSize = The<Screen>().Size();
}

Vec2 Window::ToScreen(int x, int y) const {
    Vec2i points;
    SDL_GetWindowSize(_window, &points.x, &points.y);
    return (Vec2(x, points.y - 1 - y) + 0.5f) * _reportedSize / Vec2(points);
}

void Window::Handle(const SDL_Event& event) {
    Input& input = The<Input>();
    switch (event.type) {
        case SDL_QUIT: Engine::Current().Quit(); break;
        case SDL_WINDOWEVENT: HandleWindow(event.window.event); break;
        case SDL_MOUSEMOTION: input.PushMouseMove(ToScreen(event.motion.x, event.motion.y)); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const std::optional<MouseButton> button = ButtonOf(event.button.button))
                input.PushMouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN,
                                      ToScreen(event.button.x, event.button.y));
            break;
        case SDL_MOUSEWHEEL: input.PushWheel({event.wheel.preciseX, event.wheel.preciseY}); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: HandleFinger(event); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: PushKey(event.key); break;
        case SDL_TEXTINPUT: input.PushText(event.text.text); break;
        default: break;
    }
}

void Window::HandleWindow(int change) {
    Engine& engine = Engine::Current();
    _damaged = true;
    switch (change) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: ReportSize(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: engine.SetFocused(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: engine.SetPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: engine.SetPaused(false); break;
        default: break;
    }
}

void Window::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& touch = event.tfinger;
    if (SDL_GetTouchDeviceType(touch.touchId) != SDL_TOUCH_DEVICE_DIRECT)
        return;  // a touchpad moves the mouse

    const bool began = event.type == SDL_FINGERDOWN;
    const bool ended = event.type == SDL_FINGERUP;
    const std::optional<std::int64_t> id = touch.fingerId;
    auto slot = std::ranges::find(_fingers, began ? std::nullopt : id);
    if (slot == _fingers.end()) {
        if (!began)
            return;
        slot = _fingers.emplace(slot);
    }
    *slot = ended ? std::nullopt : id;
    const TouchPhase phase = began ? TouchPhase::Began : ended ? TouchPhase::Ended : TouchPhase::Moved;
    The<Input>().PushTouch(static_cast<int>(slot - _fingers.begin()), phase,
                           Vec2(touch.x, 1 - touch.y) * _reportedSize);
}

}  // namespace engine
