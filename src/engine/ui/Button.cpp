/*
 * Raises `onClick` for clicks and submits alike, but only while the button is usable.
 */
#include "engine/ui/Button.h"

#include "engine/scene/TypeBuilder.h"

namespace engine {

void Button::Describe(TypeBuilder<Button>& type) {
    type.Base<Selectable>().Field("onClick", &Button::onClick);
}

void Button::Press() {
    if (IsUsable())
        onClick();
}

}  // namespace engine
