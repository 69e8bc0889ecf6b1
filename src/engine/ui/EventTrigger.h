/*
 * Makes UI events available as a list of callbacks instead of code in a handler class. Each
 * handler method passes its event to Raise together with the matching kind. EventSystem recognises
 * handlers by their interfaces, not by the entries, so an enabled trigger counts as a handler even
 * for kinds without an entry.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

/// Takes every UI event of its node, so that none bubbles further, and raises the entries of the same kind.
class EventTrigger : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public DragHandler,
                     public DropHandler,
                     public ScrollHandler,
                     public SelectHandler,
                     public SubmitHandler,
                     public CancelHandler {
public:
    // Several entries may have the same kind; they are raised in the order of the list.
    struct Entry : Shared {
        static void Describe(TypeBuilder<Entry>& type);

        UiEvent kind = UiEvent::PointerClick;
        Event<const PointerEvent&> callback;
    };

    static void Describe(TypeBuilder<EventTrigger>& type);

    std::shared_ptr<Entry> AddEntry(UiEvent kind);

    // Hovering is sent to every node on the path to the root, so a trigger on a panel is also
    // entered through its children.
    void OnPointerEnter(const PointerEvent& event) override { Raise(UiEvent::PointerEnter, event); }
    void OnPointerExit(const PointerEvent& event) override { Raise(UiEvent::PointerExit, event); }
    void OnPointerDown(const PointerEvent& event) override { Raise(UiEvent::PointerDown, event); }
    void OnPointerUp(const PointerEvent& event) override { Raise(UiEvent::PointerUp, event); }
    void OnPointerClick(const PointerEvent& event) override { Raise(UiEvent::PointerClick, event); }
    void OnPrepareDrag(const PointerEvent& event) override { Raise(UiEvent::PrepareDrag, event); }
    void OnBeginDrag(const PointerEvent& event) override { Raise(UiEvent::BeginDrag, event); }
    // A trigger inside a scrolling list becomes the dragged node itself, and the list gets no
    // drag, even if no entry asks for one.
    void OnDrag(const PointerEvent& event) override { Raise(UiEvent::Drag, event); }
    void OnEndDrag(const PointerEvent& event) override { Raise(UiEvent::EndDrag, event); }
    void OnDrop(const PointerEvent& event) override { Raise(UiEvent::Drop, event); }
    void OnScroll(const PointerEvent& event) override { Raise(UiEvent::Scroll, event); }
    // Pressing the trigger can select its node. OnKey is not overridden, so typed keys raise no
    // entry.
    void OnSelect(const PointerEvent& event) override { Raise(UiEvent::Select, event); }
    void OnDeselect(const PointerEvent& event) override { Raise(UiEvent::Deselect, event); }
    void OnSubmit(const PointerEvent& event) override { Raise(UiEvent::Submit, event); }
    void OnCancel(const PointerEvent& event) override { Raise(UiEvent::Cancel, event); }

    std::vector<std::shared_ptr<Entry>> entries;

private:
    void Raise(UiEvent kind, const PointerEvent& event);
};

}  // namespace engine
