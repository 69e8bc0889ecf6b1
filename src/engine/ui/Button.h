#pragma once

#include "engine/ui/Selectable.h"

namespace engine {

/// A control that reports clicks.
class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    static void Describe(TypeBuilder<Button>& type);

    /// Raises `onClick`, if the button is usable.
    void Press();

    void OnPointerClick(const PointerEvent&) override { Press(); }
    void OnSubmit(const PointerEvent&) override { Press(); }

    Event<> onClick;
};

}  // namespace engine
