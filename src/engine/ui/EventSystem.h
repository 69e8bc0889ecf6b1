#pragma once

#include <deque>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

/// Turns the player's input into the events of PointerEvent.h. It comes into being with the first canvas, and the
/// graphics of every canvas can be hit.
class EventSystem {
public:
    EventSystem();

    /// Calls the node's own handlers of that kind, without bubbling. False when it has none.
    static bool Send(Ref<Node> node, UiEvent kind, const PointerEvent& event);
    /// The nearest of the node and its ancestors that has a handler of that kind.
    static Ref<Node> FindHandler(Ref<Node> node, UiEvent kind);

    /// Everything under a screen point, front-most first.
    std::vector<PointerHit> RaycastAll(Vec2 point);
    /// The front-most; its node is empty when there is nothing.
    PointerHit Raycast(Vec2 point);

    Ref<Node> Selected() const { return _selected; }
    void Select(Ref<Node> node);

    /// A raycaster adds what it finds under a screen point, with the distance from its camera.
    Event<Vec2, std::vector<PointerHit>&> raycasters;
    /// How many pixels a pressed pointer moves before it drags.
    float dragThreshold = 10;

private:
    struct Pointer {
        PointerEvent event;
        std::vector<Ref<Node>> hovered;  ///< the node under it, then that node's ancestors
        Ref<Node> clickable;
        bool down = false;
    };

    void Handle(const InputEvent& input);
    void HandleKey(const InputEvent& input);
    Pointer& PointerFor(int id);
    void MoveTo(Pointer& pointer, Vec2 position);
    void Hover(Pointer& pointer, Ref<Node> node);
    void Press(Pointer& pointer);
    void Drag(Pointer& pointer);
    void Release(Pointer& pointer, bool cancelled);
    void FindHits(Vec2 point, std::size_t graphicLimit, std::vector<PointerHit>& hits);

    std::deque<Pointer> _pointers;
    Ref<Node> _selected;
};

}  // namespace engine
