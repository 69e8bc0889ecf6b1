#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlContext.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class FrontCopy;

/// The desktop's window. It shows the `Screen`, and hands what the player does to `Input` and the engine.
class Window final : public GlContext {
public:
    /// As large as the screen, or smaller if the desktop is. Throws when there is no display. Unless `PrepareProcess`
    /// has been called, it changes the environment, which no other thread may read meanwhile.
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Readies the environment for the desktop's libraries, so that a window never waits for a child process. It
    /// belongs before any other thread starts.
    static void PrepareProcess();

    bool KeepsPixels() const override { return _keepsPixels; }
    void Show(const std::optional<std::span<const Rect>>& parts) override;

    void PumpEvents();
    /// Returns when the player or the desktop does something, when `Wake` is called, or after `seconds` (which may be
    /// `Never`). What came is handled by the next `PumpEvents`.
    void WaitForEvent(double seconds);
    /// Ends a `WaitForEvent`, from any thread, while a window is open.
    static void Wake();
    /// Draws the frame and shows it, unless the window is minimised or shows the same already.
    void Present();

private:
    void FollowScreen();
    void ReportSize();
    void Handle(const SDL_Event& event);
    void HandleWindow(int change);
    void HandleFinger(const SDL_Event& event);
    Vec2 ToScreen(int x, int y) const;

    SDL_Window* _window = nullptr;
    std::unique_ptr<SDL_Event> _waited;  ///< what ended the last wait, if anything did
    void* _context = nullptr;
    Vec2 _reportedSize;
    bool _damaged = true;  ///< the desktop may have lost what the window showed
    bool _keepsPixels = false;
    std::unique_ptr<FrontCopy> _frontCopy;  ///< when there is one, the back buffer is never swapped
    bool _waitsQuietly = false;             ///< for `Wake` alone, since the driver brings no input
    /// The system's ids of the fingers that are down; a finger's place here is its number.
    std::vector<std::optional<std::int64_t>> _fingers;
};

}  // namespace engine
