#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

enum class MouseButton { Left, Right, Middle };

/// The keys that mean something besides the text they type. The last four are the platform's shortcuts.
enum class Key { Escape, Enter, Tab, Backspace, Delete, Left, Right, Up, Down, Home, End, SelectAll, Copy, Cut, Paste };

enum class TouchPhase { Began, Moved, Still, Ended, Cancelled };

/// A finger on the screen. It is listed once more in the frame in which it is lifted.
struct Touch {
    int finger = 0;
    Vec2 position;
    Vec2 delta;  ///< since the last frame
    TouchPhase phase = TouchPhase::Began;
};

/// Fingers are the pointers from 0 up; each mouse button is a pointer of its own below 0.
constexpr int PointerOf(MouseButton button) {
    return -1 - static_cast<int>(button);
}

/// One thing that the player did.
struct InputEvent {
    enum class Kind { Move, Press, Release, Cancel, Wheel, KeyDown, KeyUp, Text };

    Kind kind = Kind::Move;
    int pointer = PointerOf(MouseButton::Left);
    Vec2 position{};
    Vec2 wheel{};
    Key key = Key::Escape;
    std::string text{};
};

/// The seam through which the window and the tests push what the player does, in screen pixels from the lower left.
/// What is pushed takes effect in order when the next frame begins, so a press and a release between two frames both
/// count. In the polled state the first finger also acts as the left mouse button.
class Input {
public:
    Input();

    void PushMouseMove(Vec2 position);
    void PushMouseButton(MouseButton button, bool down, Vec2 position);
    /// In notches; y is positive away from the player.
    void PushWheel(Vec2 notches);
    /// `finger` is 0 or more, and stays the same from `Began` to `Ended`.
    void PushTouch(int finger, TouchPhase phase, Vec2 position);
    /// A held key repeats by going down again.
    void PushKey(Key key, bool down);
    void PushText(std::string text);

    Vec2 MousePosition() const { return _mouse; }
    Vec2 Wheel() const { return _wheel; }
    bool IsHeld(MouseButton button) const { return _held[Bit(button)]; }
    bool WentDown(MouseButton button) const { return _wentDown[Bit(button)]; }
    bool WentUp(MouseButton button) const { return _wentUp[Bit(button)]; }
    bool IsHeld(Key key) const { return _held[Bit(key)]; }
    bool WentDown(Key key) const { return _wentDown[Bit(key)]; }
    bool WentUp(Key key) const { return _wentUp[Bit(key)]; }
    /// In the order in which they began.
    const std::vector<Touch>& Touches() const { return _touches; }

    /// Comes once a frame, with that frame's events, when the polled state is up to date.
    Event<const std::vector<InputEvent>&> onFrame;
    /// Whether a text field is being edited, so that the window knows when to offer a keyboard.
    bool wantsText = false;

private:
    static constexpr std::size_t ButtonCount = 3;
    using Switches = std::bitset<ButtonCount + static_cast<std::size_t>(Key::Paste) + 1>;

    static std::size_t Bit(MouseButton button) { return static_cast<std::size_t>(button); }
    static std::size_t Bit(Key key) { return ButtonCount + static_cast<std::size_t>(key); }

    void BeginFrame();
    void Apply(const InputEvent& event);
    void ApplyToTouches(const InputEvent& event);
    void ApplyToMouse(const InputEvent& event, MouseButton button);
    void Switch(std::size_t bit, bool down);

    std::vector<InputEvent> _queued;
    std::vector<InputEvent> _current;
    std::vector<Touch> _touches;
    Vec2 _mouse;
    Vec2 _wheel;
    Switches _held;
    Switches _wentDown;
    Switches _wentUp;
};

}  // namespace engine
