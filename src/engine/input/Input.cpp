/*
 * Turns pushed input into a state that can be polled, one frame at a time. The push methods only
 * queue events; at the input phase `BeginFrame` clears what lasted one frame, applies the queue in
 * order and then raises `onFrame`. Mouse buttons and keys share the same bitsets, with the buttons
 * first.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {

using Kind = InputEvent::Kind;

bool IsLifted(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
}

}  // namespace

Input::Input() {
    Engine::Current().At(Phase::Input).Add(nullptr, [this] { BeginFrame(); });
    // What went down or up, and each new place of a finger, lasts one frame; what is held may be watched every frame.
    Engine::Current().WhenDue([this] {
        // A filled `_current` means that the last frame may have set marks such as `_wentDown`, so
        // one more frame has to come and clear them.
        const bool still = _queued.empty() && _current.empty() && _touches.empty() && _held.none() && _wheel == Vec2();
        return still ? Never : 0.0;
    });
}

void Input::PushMouseMove(Vec2 position) {
    _queued.push_back({.kind = Kind::Move, .position = position});
}

void Input::PushMouseButton(MouseButton button, bool down, Vec2 position) {
    _queued.push_back({.kind = down ? Kind::Press : Kind::Release, .pointer = PointerOf(button), .position = position});
}

void Input::PushWheel(Vec2 notches) {
    _queued.push_back({.kind = Kind::Wheel, .wheel = notches});
}

void Input::PushTouch(int finger, TouchPhase phase, Vec2 position) {
    // Indexed by `TouchPhase`, so both must keep the same order. `Still` counts as a move.
    constexpr Kind KindOfPhase[] = {Kind::Press, Kind::Move, Kind::Move, Kind::Release, Kind::Cancel};
    if (finger >= 0)
        _queued.push_back({.kind = KindOfPhase[static_cast<int>(phase)], .pointer = finger, .position = position});
}

void Input::PushKey(Key key, bool down) {
    _queued.push_back({.kind = down ? Kind::KeyDown : Kind::KeyUp, .key = key});
}

void Input::PushText(std::string text) {
    _queued.push_back({.kind = Kind::Text, .text = std::move(text)});
}

void Input::BeginFrame() {
    _wentDown.reset();
    _wentUp.reset();
    _wheel = {};
    // Lifted fingers have had their one frame in the list by now, and go before new events are
    // applied.
    std::erase_if(_touches, IsLifted);
    for (Touch& touch : _touches)
        touch = {touch.finger, touch.position, {}, TouchPhase::Still};

    _current.clear();
    // Whatever a handler of `onFrame` pushes lands in the emptied queue and waits for the next
    // frame, so `_current` does not change while it is being read.
    _current.swap(_queued);
    for (const InputEvent& event : _current)
        Apply(event);
    onFrame(_current);
}

// A negative pointer is turned back into its button: `Right` is 1, its pointer is -2, and -1 -
// (-2) gives 1 again.
void Input::Apply(const InputEvent& event) {
    if (event.kind == Kind::Text)
        return;
    if (event.kind == Kind::Wheel)
        _wheel += event.wheel;
    else if (event.kind == Kind::KeyDown || event.kind == Kind::KeyUp)
        Switch(Bit(event.key), event.kind == Kind::KeyDown);
    else if (event.pointer >= 0)
        ApplyToTouches(event);
    else
        ApplyToMouse(event, static_cast<MouseButton>(-1 - event.pointer));
}

void Input::ApplyToTouches(const InputEvent& event) {
    // A finger that lifts and lands again within one frame gets a second entry, since the lifted
    // one is passed over.
    auto touch = std::ranges::find_if(
        _touches, [&](const Touch& each) { return each.finger == event.pointer && !IsLifted(each); });
    if (touch == _touches.end()) {
        if (event.kind != Kind::Press)
            return;
        touch = _touches.insert(touch, {event.pointer, event.position, {}, TouchPhase::Began});
    }
    // The oldest finger still down drives the mouse. With fingers 0 and 1 down, 1 takes over once
    // 0 is lifted.
    if (std::all_of(_touches.begin(), touch, IsLifted))
        ApplyToMouse(event, MouseButton::Left);

    // Several moves in a frame add up: from 10 to 12 to 15 gives a delta of 5.
    touch->delta += event.position - touch->position;
    touch->position = event.position;
    if (event.kind == Kind::Release)
        touch->phase = TouchPhase::Ended;
    else if (event.kind == Kind::Cancel)
        touch->phase = TouchPhase::Cancelled;
    else if (touch->phase == TouchPhase::Still && touch->delta != Vec2())
        touch->phase = TouchPhase::Moved;
}

void Input::ApplyToMouse(const InputEvent& event, MouseButton button) {
    _mouse = event.position;
    if (event.kind != Kind::Move)
        Switch(Bit(button), event.kind == Kind::Press);
}

// A repeated key-down changes nothing here, so `_wentDown` marks only the first. A press and
// release in one frame set both marks and leave the bit not held.
void Input::Switch(std::size_t bit, bool down) {
    if (_held[bit] == down)
        return;
    _held[bit] = down;
    (down ? _wentDown : _wentUp)[bit] = true;
}

}  // namespace engine
