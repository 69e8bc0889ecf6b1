/*
 * Holds no state of its own: hits are tested against the node's present rectangle, and switching
 * the clip on or off invalidates the order kept by `Canvases`.
 */
#include "engine/ui/RectClip.h"

#include "engine/ui/Canvases.h"
#include "engine/ui/ScreenSpace.h"

namespace engine {

void RectClip::Describe(TypeBuilder<RectClip>& type) {
    type.Base<Component>();
}

bool RectClip::AcceptsHit(Vec2 screenPoint, Ref<Camera> camera) const {
    return ContainsScreenPoint(Owner(), screenPoint, camera);
}

void RectClip::OnEnable() {
    The<Canvases>().InvalidateOrder();
}

void RectClip::OnDisable() {
    The<Canvases>().InvalidateOrder();
}

}  // namespace engine
