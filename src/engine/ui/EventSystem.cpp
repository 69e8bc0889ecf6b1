/*
 * Keeps one record per pointer and turns raw input into UI events. A pointer input first moves the
 * record, which casts a ray and updates hovering, and then presses, drags or releases. FindHandler
 * climbs to the nearest node that handles a kind, and Send calls that one node, so bubbling is the
 * two combined. What a press finds stays in the record and decides the later drag, click and drop.
 * Handlers may change the scene or the selection at any of these steps, so state is often updated
 * before they are called.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Canvases.h"
#include "engine/ui/ScreenSpace.h"

namespace engine {
namespace {

// Handle drops pointers with an id below this one.
constexpr int Mouse = PointerOf(MouseButton::Left);

/// Tells whether the component handles one kind of event and, given an event, hands it over.
using Offer = bool (*)(Component&, const PointerEvent*);

// A null event only asks whether there is a handler and calls nothing. Disabled or inactive
// components do not count as handlers.
template <class Handler, void (Handler::*Method)(const PointerEvent&)>
bool OfferTo(Component& component, const PointerEvent* event) {
    auto* handler = component.IsActiveAndEnabled() ? dynamic_cast<Handler*>(&component) : nullptr;
    if (handler && event)
        Guarded(&component, [&] { (handler->*Method)(*event); });
    return handler != nullptr;
}

// The four drag kinds share one interface, so the node found for Drag also gets the preparation,
// the beginning and the end.
Offer OfferOf(UiEvent kind) {
    switch (kind) {
        case UiEvent::PointerEnter: return OfferTo<PointerEnterHandler, &PointerEnterHandler::OnPointerEnter>;
        case UiEvent::PointerExit: return OfferTo<PointerExitHandler, &PointerExitHandler::OnPointerExit>;
        case UiEvent::PointerDown: return OfferTo<PointerDownHandler, &PointerDownHandler::OnPointerDown>;
        case UiEvent::PointerUp: return OfferTo<PointerUpHandler, &PointerUpHandler::OnPointerUp>;
        case UiEvent::PointerClick: return OfferTo<PointerClickHandler, &PointerClickHandler::OnPointerClick>;
        case UiEvent::PrepareDrag: return OfferTo<DragHandler, &DragHandler::OnPrepareDrag>;
        case UiEvent::BeginDrag: return OfferTo<DragHandler, &DragHandler::OnBeginDrag>;
        case UiEvent::Drag: return OfferTo<DragHandler, &DragHandler::OnDrag>;
        case UiEvent::EndDrag: return OfferTo<DragHandler, &DragHandler::OnEndDrag>;
        case UiEvent::Drop: return OfferTo<DropHandler, &DropHandler::OnDrop>;
        case UiEvent::Scroll: return OfferTo<ScrollHandler, &ScrollHandler::OnScroll>;
        case UiEvent::Select: return OfferTo<SelectHandler, &SelectHandler::OnSelect>;
        case UiEvent::Deselect: return OfferTo<SelectHandler, &SelectHandler::OnDeselect>;
        case UiEvent::Submit: return OfferTo<SubmitHandler, &SubmitHandler::OnSubmit>;
        case UiEvent::Cancel: return OfferTo<CancelHandler, &CancelHandler::OnCancel>;
    }
    throw Error("Unknown UI event {}", static_cast<int>(kind));
}

}  // namespace

EventSystem::EventSystem() {
    The<Input>().onFrame.Add(nullptr, [this](const std::vector<InputEvent>& inputs) {
        for (const InputEvent& input : inputs)
            Handle(input);
    });
}

// An empty node gives false, so a result of FindHandler can be passed on unchecked. Every handler
// of the node is called, even after one has handled the event, and the check of each reference
// covers components that an earlier handler destroyed.
bool EventSystem::Send(Ref<Node> node, UiEvent kind, const PointerEvent& event) {
    bool handled = false;
    if (node)
        for (const Ref<Component> component : node->GetAll<Component>())
            handled |= component && OfferOf(kind)(*component, &event);
    return handled;
}

Ref<Node> EventSystem::FindHandler(Ref<Node> node, UiEvent kind) {
    for (; node; node = node->Parent())
        for (int i = 0; i < node->ComponentCount(); ++i)
            if (OfferOf(kind)(node->ComponentAt(i), nullptr))
                return node;
    return nullptr;
}

std::vector<PointerHit> EventSystem::RaycastAll(Vec2 point) {
    std::vector<PointerHit> hits;
    FindHits(point, SIZE_MAX, hits);
    return hits;
}

PointerHit EventSystem::Raycast(Vec2 point) {
    std::vector<PointerHit> hits;
    FindHits(point, 1, hits);
    return hits.empty() ? PointerHit() : hits.front();
}

void EventSystem::FindHits(Vec2 point, std::size_t graphicLimit, std::vector<PointerHit>& hits) {
    const auto order = The<Canvases>().DrawOrder();
    // Walks the drawing order backwards, so the front-most graphic comes first. The limit counts
    // graphics only: with 1, Raycast still weighs the front graphic against everything the
    // raycasters find.
    for (auto entry = order.rbegin(); entry != order.rend() && hits.size() < graphicLimit; ++entry) {
        const Ref<Camera> camera = entry->canvas->EventCamera();
        if (!entry->graphic->IsHit(point, camera))
            continue;
        Node& node = entry->graphic->Owner();
        // Without a camera the distance is 0, which keeps the graphic ahead of raycaster hits at a
        // positive distance.
        hits.push_back({node, camera, true, camera ? camera->WorldToScreen(node.Position()).z : 0});
    }

    // The graphics keep their drawing order, and the rest goes between them by its distance.
    std::vector<PointerHit> others;
    raycasters(point, others);
    for (const PointerHit& other : others) {
        const auto isBehind = [&](const PointerHit& hit) { return hit.distance > other.distance; };
        // Inserts before the first hit that is farther away. With graphics at 0, 8 and 5 in
        // drawing order, another hit at 6 gives 0, 6, 8, 5: the graphics are not sorted among
        // themselves.
        hits.insert(std::ranges::find_if(hits, isBehind), other);
    }
}

void EventSystem::Select(Ref<Node> node) {
    if (node == _selected)
        return;
    const PointerEvent event = PointerFor(Mouse).event;
    // The new selection is in place before the old node hears of it. If its handler selects
    // something else, the check below fails and the outdated node gets no Select.
    Send(std::exchange(_selected, node), UiEvent::Deselect, event);
    if (node == _selected)
        Send(node, UiEvent::Select, event);
}

void EventSystem::Handle(const InputEvent& input) {
    using Kind = InputEvent::Kind;
    if (input.kind == Kind::KeyDown || input.kind == Kind::Text) {
        HandleKey(input);
        return;
    }
    if (input.kind == Kind::KeyUp || input.pointer < Mouse)
        return;

    Pointer& pointer = PointerFor(input.pointer);
    if (input.kind == Kind::Wheel) {
        // Moves to the same place to cast the ray again, since the scene may have changed under a
        // resting pointer.
        MoveTo(pointer, pointer.event.position);
        // The wheel goes into a copy, so that later events of this pointer do not carry it.
        PointerEvent event = pointer.event;
        event.scroll = input.wheel;
        Send(FindHandler(event.hit.node, UiEvent::Scroll), UiEvent::Scroll, event);
        return;
    }

    if (input.kind == Kind::Press) {
        Release(pointer, true);  // in case its last release was lost
        // Set before MoveTo, so that a press has a delta of zero and a finger landing elsewhere is
        // not taken for a movement.
        pointer.event.position = input.position;
    }
    MoveTo(pointer, input.position);
    if (input.kind == Kind::Press) {
        Press(pointer);
        return;
    }
    // Comes before Release, so a last movement beyond the threshold still begins a drag and can
    // cancel the click.
    Drag(pointer);
    if (input.kind != Kind::Move)
        Release(pointer, input.kind == Kind::Cancel);
    // Only the mouse hovers while nothing is held down. Other pointers leave all their nodes once
    // released.
    if (!pointer.down && input.pointer != Mouse)
        Hover(pointer, nullptr);
}

void EventSystem::HandleKey(const InputEvent& input) {
    const Ref<Node> selected = _selected;
    if (!selected)
        return;
    const bool isKey = input.kind == InputEvent::Kind::KeyDown;
    if (isKey && (input.key == Key::Enter || input.key == Key::Escape)) {
        // A key must not reach what a dialog has covered since it was selected.
        const Ref<Node> front = Raycast(WorldToScreen(selected->WorldCenter(), CameraOf(*selected))).node;
        // The key passes if nothing is in front, or if the front node lies inside the selected one
        // or around it. Enter and Escape end here and do not reach OnKey.
        if (!front || front->IsWithin(*selected) || selected->IsWithin(*front))
            Send(selected, input.key == Key::Enter ? UiEvent::Submit : UiEvent::Cancel, PointerFor(Mouse).event);
        return;
    }
    for (const Ref<Component> component : selected->GetAll<Component>())
        if (auto* handler = dynamic_cast<SelectHandler*>(component.Get()); handler && component->IsActiveAndEnabled())
            Guarded(component.Get(), [&] { handler->OnKey(input); });
}

// A new id from 0 up takes over the record of such a pointer that is no longer down; negative ids
// get records of their own. The deque keeps references valid when it grows, which Handle needs, as
// Select may add the mouse's record while another is in use.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    auto found = std::ranges::find_if(_pointers, [&](const Pointer& each) { return each.event.pointer == id; });
    if (found != _pointers.end())
        return *found;
    found = std::ranges::find_if(_pointers, [](const Pointer& each) { return each.event.pointer >= 0 && !each.down; });
    Pointer& pointer = found != _pointers.end() && id >= 0 ? *found : _pointers.emplace_back();
    pointer.event.pointer = id;
    return pointer;
}

void EventSystem::MoveTo(Pointer& pointer, Vec2 position) {
    PointerEvent& event = pointer.event;
    event.delta = position - event.position;
    event.position = position;
    // Stored before Hover, so that enter and exit events already carry the new hit.
    event.hit = Raycast(position);
    Hover(pointer, event.hit.node);
}

// Compares the old and new paths up to the root and tells only the nodes that differ, exits first.
// Moving from one button of a panel to another sends an exit and an enter to the buttons and
// nothing to the panel.
void EventSystem::Hover(Pointer& pointer, Ref<Node> node) {
    std::vector<Ref<Node>> entered;
    for (; node; node = node->Parent())
        entered.push_back(node);
    const std::vector<Ref<Node>> left = std::exchange(pointer.hovered, entered);
    for (const Ref<Node> each : left)
        if (std::ranges::find(entered, each) == entered.end())
            Send(each, UiEvent::PointerExit, pointer.event);
    for (const Ref<Node> each : entered)
        if (std::ranges::find(left, each) == left.end())
            Send(each, UiEvent::PointerEnter, pointer.event);
}

void EventSystem::Press(Pointer& pointer) {
    PointerEvent& event = pointer.event;
    const Ref<Node> node = event.hit.node;
    pointer.down = true;
    pointer.clickable = FindHandler(node, UiEvent::PointerClick);
    event.pressPosition = event.position;
    event.pressHit = event.hit;
    // Pressing where no ancestor handles Select passes an empty node and so clears the selection.
    Select(FindHandler(node, UiEvent::Select));

    const Ref<Node> pressable = FindHandler(node, UiEvent::PointerDown);
    // Without a handler for the press itself, the clickable node counts as pressed and gets the
    // later PointerUp.
    event.pressed = pressable ? pressable : pointer.clickable;
    Send(pressable, UiEvent::PointerDown, event);
    event.dragged = FindHandler(node, UiEvent::Drag);
    Send(event.dragged, UiEvent::PrepareDrag, event);
}

void EventSystem::Drag(Pointer& pointer) {
    PointerEvent& event = pointer.event;
    if (!event.dragged)
        event.dragging = false;
    if (!event.dragged || event.delta == Vec2())
        return;
    if (!event.dragging) {
        // Measured from the place of the press, not from the last move, so slow movements add up
        // to the threshold.
        if (glm::distance(event.position, event.pressPosition) < dragThreshold)
            return;
        // If a button in a scrolling list is pressed and the list handles the drag, the button
        // loses its click and gets PointerUp at once. Emptying `pressed` keeps Release from
        // sending that again. A node that is pressed, dragged and clickable in one keeps its
        // click.
        const bool takesOver = event.pressed != event.dragged;
        if (takesOver || pointer.clickable != event.dragged)
            pointer.clickable = nullptr;
        event.dragging = true;
        Send(event.dragged, UiEvent::BeginDrag, event);
        if (takesOver)
            Send(std::exchange(event.pressed, nullptr), UiEvent::PointerUp, event);
    }
    Send(event.dragged, UiEvent::Drag, event);
}

void EventSystem::Release(Pointer& pointer, bool cancelled) {
    // Does nothing for a pointer that is not down, so Handle may call it before every press.
    if (!std::exchange(pointer.down, false))
        return;
    PointerEvent& event = pointer.event;
    Send(event.pressed, UiEvent::PointerUp, event);
    // A click needs the same clickable node under the pointer as at the press. If both are empty,
    // Send does nothing.
    if (!cancelled && FindHandler(event.hit.node, UiEvent::PointerClick) == pointer.clickable)
        Send(pointer.clickable, UiEvent::PointerClick, event);
    // Drop comes before EndDrag, while the event still names the dragged node. A cancelled pointer
    // sends PointerUp and EndDrag, but neither click nor drop.
    if (event.dragging && event.dragged) {
        if (!cancelled)
            Send(FindHandler(event.hit.node, UiEvent::Drop), UiEvent::Drop, event);
        Send(event.dragged, UiEvent::EndDrag, event);
    }
    event.pressed = event.dragged = pointer.clickable = nullptr;
    event.dragging = false;
}

}  // namespace engine
