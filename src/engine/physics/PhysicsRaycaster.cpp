/*
 * Adds a source of hits to the UI's event system: for a screen point, it casts a ray from the
 * node's camera and reports the nearest 3D collider with its depth on the screen.
 */
#include "engine/physics/PhysicsRaycaster.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void PhysicsRaycaster::OnEnable() {
    The<EventSystem>().raycasters.Add(this, [this](Vec2 point, std::vector<PointerHit>& hits) {
        const Ref<Camera> camera = Owner().Get<Camera>();
        if (!camera)
            return;
        const RaycastHit hit =
            The<Physics>().Raycast(camera->ScreenToRay(point), camera->farPlane, camera->cullingMask);
        if (hit.collider)
            hits.push_back({hit.collider->Owner(), camera, false, camera->WorldToScreen(hit.point).z});
    });
}

void PhysicsRaycaster::OnDisable() {
    // The registered function holds `this`, so it must not stay behind.
    The<EventSystem>().raycasters.RemoveOwnedBy(*this);
}

}  // namespace engine
