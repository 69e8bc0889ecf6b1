/*
 * Asks the event system what lies in front at a touch or at the mouse, and answers false when
 * there is no event system.
 */
#include "widgets/ui/InputExtension.h"

#include "engine/scene/Node.h"
#include "engine/ui/EventSystem.h"

namespace widgets {

using namespace engine;

bool InputExtension::Raycast(Vec2 screenPosition, std::string_view filterPrefix) {
    EventSystem* events = Engine::Current().Find<EventSystem>();
    const PointerHit hit = events ? events->Raycast(screenPosition) : PointerHit();
    // The node is read only after a graphic was hit and a prefix was given.
    return hit.isGraphic && (filterPrefix.empty() || !hit.node->Name().starts_with(filterPrefix));
}

bool InputExtension::IsRaycastUI(const Touch& touch, std::string_view filter) {
    return Raycast(touch.position, filter);
}

bool InputExtension::IsMouseRaycastUI(std::string_view filter) {
    return Raycast(The<Input>().MousePosition(), filter);
}

}  // namespace widgets
