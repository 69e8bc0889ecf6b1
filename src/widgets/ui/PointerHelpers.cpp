/*
 * Hands pointer events on to objects below, tells long presses from clicks and forwards events to
 * callbacks. A relay enters itself in a shared record and picks receivers from the raycast hits
 * through NextReceiver. A receiver may be a relay too, so Relay can be entered again before the
 * first call returns, and the shared record is what ends that recursion.
 */
#include "widgets/ui/PointerHelpers.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace widgets {

using namespace engine;

namespace {

/// What has become of the event that is being handed on.
struct Relayed {
    // The relays entered so far, which are not chosen as receivers.
    std::vector<Ref<Node>> relays;
    // Paired with the kind, since one object may get both the submit and the click.
    std::vector<std::pair<Ref<Node>, UiEvent>> delivered;
};

}  // namespace

void PointerRelay::Relay(UiEvent kind, const PointerEvent& event) {
    Relayed& relayed = The<Relayed>();
    // Must be read before this relay is added. Only the call that found the list empty clears the
    // record, so nested calls leave it intact for their callers.
    const bool outermost = relayed.relays.empty();
    const ScopeExit forget([&] {
        if (outermost)
            relayed = {};
    });
    relayed.relays.emplace_back(Owner());
    Pass(kind, event);
}

Ref<Node> PointerRelay::NextReceiver(UiEvent kind, const PointerEvent& event, const std::vector<PointerHit>& hits) {
    Relayed& relayed = The<Relayed>();
    for (const PointerHit& hit : hits) {
        const std::pair delivery(hit.node, kind);
        if (hit.node && hit.node != event.hit.node && std::ranges::count(relayed.relays, hit.node) == 0 &&
            std::ranges::count(relayed.delivered, delivery) == 0)
            return relayed.delivered.emplace_back(delivery).first;
    }
    return nullptr;
}

void ClickPassDown::Describe(TypeBuilder<ClickPassDown>& type) {
    type.Base<Component>().Field("PassOnce", &ClickPassDown::PassOnce);
}

void ClickPassDown::Pass(UiEvent kind, const PointerEvent& event) {
    // The submit runs through all its receivers before the click starts. It counts as a separate
    // kind, so it does not use up the click's receivers.
    if (kind == UiEvent::PointerClick)
        Pass(UiEvent::Submit, event);
    const std::vector<PointerHit> hits = The<EventSystem>().RaycastAll(event.position);
    // Each round searches the same hits from the front again. The loop ends because every receiver
    // is recorded as served.
    while (const Ref<Node> receiver = NextReceiver(kind, event, hits)) {
        EventSystem::Send(receiver, kind, event);
        if (PassOnce)
            break;
    }
}

void UIPassEvent::Pass(UiEvent kind, const PointerEvent& event) {
    if (const Ref<Node> receiver = NextReceiver(kind, event, The<EventSystem>().RaycastAll(event.position))) {
        LogError(receiver->Name());
        EventSystem::Send(receiver, kind, event);
    }
}

void PassMouse::Describe(TypeBuilder<PassMouse>& type) {
    type.Base<Component>().Field("My_PassMouse", &PassMouse::My_PassMouse);
}

void PassMouse::OnUpdate() {
    if (The<Input>().WentDown(MouseButton::Left) || The<Input>().Touches().size() >= 2)
        My_PassMouse();
}

void UIPointerLongPress::Describe(TypeBuilder<UIPointerLongPress>& type) {
    type.Base<Component>()
        .Field("durationThreshold", &UIPointerLongPress::durationThreshold)
        .Field("onLongPress", &UIPointerLongPress::onLongPress)
        .Field("onClick", &UIPointerLongPress::onClick)
        .Field("onExit", &UIPointerLongPress::onExit)
        .Field("onUp", &UIPointerLongPress::onUp)
        .Field("onDown", &UIPointerLongPress::onDown);
}

void UIPointerLongPress::OnUpdate() {
    // The flag limits this to one call per press. With a threshold of 1, a press at 5.0 fires in
    // the first update later than 6.0.
    if (isPointerDown && !longPressTriggered && The<Time>().Now() - timePressStarted > durationThreshold) {
        longPressTriggered = true;
        onLongPress();
    }
}

void UIPointerLongPress::OnPointerDown(const PointerEvent&) {
    timePressStarted = The<Time>().Now();
    isPointerDown = true;
    longPressTriggered = false;
    onDown();
}

void UIPointerLongPress::OnPointerUp(const PointerEvent&) {
    // longPressTriggered stays set until the next press, so a click that arrives after the release
    // is still held back.
    isPointerDown = false;
    onUp();
}

void UIPointerLongPress::OnPointerExit(const PointerEvent&) {
    // Leaving the object cancels a pending long press, and coming back does not resume it without
    // a new press.
    isPointerDown = false;
    onExit();
}

void UIPointerLongPress::OnPointerClick(const PointerEvent&) {
    if (!longPressTriggered)
        onClick();
}

void UIEventListener::Call(const Callback& callback, const PointerEvent& event) {
    if (const Callback kept = callback)  // it may replace itself
        kept(event);
}

void Inputs::Describe(TypeBuilder<Inputs>& type) {
    type.Base<Component>().Field("input", &Inputs::input).Field("isShowKeyboad", &Inputs::isShowKeyboad);
}

void Inputs::OnPointerClick(const PointerEvent&) {
    LogInfo("ooooo");
}

}  // namespace widgets
