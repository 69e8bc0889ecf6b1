#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvent.h"

/// Small components that watch pointer events or hand them on.
namespace engine {
class InputField;
}

namespace widgets {

/// The base of the components that hand a press, a release and a click on to what lies below the pointer. However they
/// are stacked, no object gets an event twice.
class PointerRelay : public engine::Component,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler,
                     public engine::PointerClickHandler {
public:
    void OnPointerDown(const engine::PointerEvent& event) override { Relay(engine::UiEvent::PointerDown, event); }
    void OnPointerUp(const engine::PointerEvent& event) override { Relay(engine::UiEvent::PointerUp, event); }
    void OnPointerClick(const engine::PointerEvent& event) override { Relay(engine::UiEvent::PointerClick, event); }

protected:
    virtual void Pass(engine::UiEvent kind, const engine::PointerEvent& event) = 0;
    /// The front-most object under the pointer that has not had the event. From now on it counts as having had it.
    static engine::Ref<engine::Node> NextReceiver(engine::UiEvent kind, const engine::PointerEvent& event,
                                                  const std::vector<engine::PointerHit>& hits);

private:
    void Relay(engine::UiEvent kind, const engine::PointerEvent& event);
};

/// Hands a click on as a submit and then as a click.
class ClickPassDown : public PointerRelay {
public:
    static void Describe(engine::TypeBuilder<ClickPassDown>& type);

    bool PassOnce = true;  ///< to the first object below only

private:
    void Pass(engine::UiEvent kind, const engine::PointerEvent& event) override;
};

/// Hands events to the first object below, and logs its name as an error.
class UIPassEvent : public PointerRelay {
    void Pass(engine::UiEvent kind, const engine::PointerEvent& event) override;
};

/// Reports a press anywhere on the screen, and every frame in which two fingers are on it.
class PassMouse : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PassMouse>& type);

    engine::Event<>& PassMouseEvent() { return My_PassMouse; }
    void OnUpdate() override;

private:
    engine::Event<> My_PassMouse;
};

/// Tells a long press from a click, by the game's clock.
class UIPointerLongPress : public engine::Component,
                           public engine::PointerDownHandler,
                           public engine::PointerUpHandler,
                           public engine::PointerExitHandler,
                           public engine::PointerClickHandler {
public:
    static void Describe(engine::TypeBuilder<UIPointerLongPress>& type);

    void OnUpdate() override;
    void OnDisable() override { isPointerDown = false; }
    void OnPointerDown(const engine::PointerEvent&) override;
    void OnPointerUp(const engine::PointerEvent&) override;
    void OnPointerExit(const engine::PointerEvent&) override;
    void OnPointerClick(const engine::PointerEvent&) override;

    float durationThreshold = 1;
    engine::Event<> onLongPress;
    engine::Event<> onClick;  ///< not after a long press
    engine::Event<> onExit;
    engine::Event<> onUp;
    engine::Event<> onDown;

private:
    bool isPointerDown = false;
    bool longPressTriggered = false;
    double timePressStarted = 0;
};

/// Forwards its node's pointer events to the callbacks that code has set.
class UIEventListener : public engine::Component,
                        public engine::PointerClickHandler,
                        public engine::PointerEnterHandler,
                        public engine::PointerExitHandler,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler,
                        public engine::DragHandler,
                        public engine::ScrollHandler {
public:
    using Callback = std::function<void(const engine::PointerEvent&)>;
    using UIEventProxy = std::function<void(engine::Node&)>;

    void OnPointerClick(const engine::PointerEvent& event) override { Call(OnClick, event); }
    void OnPointerEnter(const engine::PointerEvent& event) override { Call(OnMouseEnter, event); }
    void OnPointerExit(const engine::PointerEvent& event) override { Call(OnMouseExit, event); }
    void OnPointerDown(const engine::PointerEvent& event) override { Call(OnMouseDown, event); }
    void OnPointerUp(const engine::PointerEvent& event) override { Call(OnMouseUp, event); }
    void OnDrag(const engine::PointerEvent& event) override { Call(OnMouseDrag, event); }
    void OnBeginDrag(const engine::PointerEvent& event) override { Call(OnMouseBeginDrag, event); }
    void OnEndDrag(const engine::PointerEvent& event) override { Call(OnMouseEndDrag, event); }
    void OnScroll(const engine::PointerEvent& event) override { Call(OnMouseScroll, event); }

    Callback OnClick;
    Callback OnMouseEnter;
    Callback OnMouseExit;
    Callback OnMouseDown;
    Callback OnMouseUp;
    Callback OnMouseBeginDrag;
    Callback OnMouseEndDrag;
    Callback OnMouseDrag;
    Callback OnMouseScroll;

private:
    static void Call(const Callback& callback, const engine::PointerEvent& event);
};

/// A debugging aid that logs clicks.
class Inputs : public engine::Component, public engine::PointerClickHandler, public engine::PointerExitHandler {
public:
    static void Describe(engine::TypeBuilder<Inputs>& type);

    void OnPointerClick(const engine::PointerEvent&) override;
    void OnPointerExit(const engine::PointerEvent&) override {}

    engine::Ref<engine::InputField> input;
    bool isShowKeyboad = false;
};

}  // namespace widgets
