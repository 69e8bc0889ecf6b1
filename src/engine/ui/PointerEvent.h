#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

/// What the event system tells components, and the interfaces through which it does. A component takes an event by
/// deriving from its handler; it is called while it is active and enabled.
namespace engine {

class Camera;
class Node;
struct InputEvent;

/// Something that lies under a point of the screen.
struct PointerHit {
    Ref<Node> node;
    Ref<Camera> camera;  ///< through which it is seen; none on an overlay canvas
    bool isGraphic = false;
    float distance = 0;
};

/// The state of a finger, or of the mouse and its left button. Points are screen pixels from the lower left.
struct PointerEvent {
    int pointer = -1;  ///< the finger; -1 for the mouse
    Vec2 position;
    Vec2 delta;  ///< since the last event
    Vec2 pressPosition;
    Vec2 scroll;
    PointerHit hit;  ///< the front-most object under the pointer
    PointerHit pressHit;
    Ref<Node> pressed;
    Ref<Node> dragged;  ///< set from the press on, before `dragging` is
    bool dragging = false;

    Ref<Camera> PressCamera() const { return pressHit.camera; }
};

enum class UiEvent {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    PrepareDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Drop,
    Scroll,
    Select,
    Deselect,
    Submit,
    Cancel,
};

constexpr std::string_view EnumNames(UiEvent) {
    return "PointerEnter PointerExit PointerDown PointerUp PointerClick PrepareDrag BeginDrag Drag EndDrag Drop Scroll "
           "Select Deselect Submit Cancel";
}

/// Enter and exit reach the object under the pointer and all its ancestors.
struct PointerEnterHandler {
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
};

struct PointerExitHandler {
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

/// A press bubbles up to the first node that handles it.
struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

/// Reaches the node that took the press, wherever the pointer is by then; also when another node takes over by
/// dragging.
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

/// A press and a release over the same handler. Only a drag of another node cancels it.
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

/// The nearest one at or above the pressed object is dragged, once the pointer has passed the drag threshold.
struct DragHandler {
    virtual ~DragHandler() = default;
    /// Comes with the press.
    virtual void OnPrepareDrag(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent& event) = 0;
    /// Comes after the release's up, click and drop.
    virtual void OnEndDrag(const PointerEvent&) {}
};

/// A drag has been released over this node or below it.
struct DropHandler {
    virtual ~DropHandler() = default;
    virtual void OnDrop(const PointerEvent& event) = 0;
};

struct ScrollHandler {
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const PointerEvent& event) = 0;
};

/// A press selects the nearest of these. The selected node receives the keys.
struct SelectHandler {
    virtual ~SelectHandler() = default;
    virtual void OnSelect(const PointerEvent& event) = 0;
    virtual void OnDeselect(const PointerEvent& event) = 0;
    /// A key that went down, or typed text.
    virtual void OnKey(const InputEvent&) {}
};

/// The Enter key.
struct SubmitHandler {
    virtual ~SubmitHandler() = default;
    virtual void OnSubmit(const PointerEvent& event) = 0;
};

/// The Escape or Back key.
struct CancelHandler {
    virtual ~CancelHandler() = default;
    virtual void OnCancel(const PointerEvent& event) = 0;
};

}  // namespace engine
