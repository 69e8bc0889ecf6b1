/*
 * Keeps the shared list of enabled cameras and converts between world, viewport and screen. The
 * projection matrix and the point conversions both take the size of the view from `HalfHeightAt`,
 * so what is drawn and what is picked agree.
 */
#include "engine/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Screen.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

struct EnabledCameras {
    std::vector<Camera*> list;
};

/// A camera ignores its node's scale.
Mat4 ViewToWorld(const Node& node) {
    return Compose(node.Position(), node.Rotation(), Vec3(1));
}

}  // namespace

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Base<Component>()
        .Field("main", &Camera::main)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearPlane", &Camera::nearPlane)
        .Field("farPlane", &Camera::farPlane)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clears", &Camera::clears)
        .Field("background", &Camera::background);
}

Ref<Camera> Camera::Main() {
    for (Camera* camera : All())
        if (camera->main && !camera->target)
            return camera;
    return nullptr;
}

// This is the live list: enabling or disabling a camera while walking it upsets the walk.
const std::vector<Camera*>& Camera::All() {
    return The<EnabledCameras>().list;
}

void Camera::OnEnable() {
    The<EnabledCameras>().list.push_back(this);
}

void Camera::OnDisable() {
    std::erase(The<EnabledCameras>().list, this);
}

Vec2 Camera::PixelSize() const {
    return target ? target->Size() : The<Screen>().Size();
}

// With a field of view of 60 degrees, a distance of 10 gives 10 * tan(30 degrees), about 5.77.
float Camera::HalfHeightAt(float distance) const {
    return orthographic ? orthographicSize : distance * std::tan(fieldOfView * DegreesToRadians / 2);
}

Mat4 Camera::WorldToClip() const {
    // A frustum is described by its extent on the near plane, which therefore has to lie above
    // zero in perspective.
    const Vec2 half = Vec2(Aspect(), 1) * HalfHeightAt(nearPlane);
    const Mat4 projection = orthographic ? glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearPlane, farPlane)
                                         : glm::frustumLH_NO(-half.x, half.x, -half.y, half.y, nearPlane, farPlane);
    return projection * InverseAffine(ViewToWorld(Owner()));
}

Vec3 Camera::WorldToViewport(Vec3 world) const {
    const Vec3 view = glm::inverse(Owner().Rotation()) * (world - Owner().Position());
    const float half = HalfHeightAt(view.z);
    // At the eye a perspective view has no extent, and the centre is given instead of dividing by
    // zero. Elsewhere, with an aspect of 2 and a half height of 5, a view x of 5 gives 5 / 20 +
    // 0.5 = 0.75.
    return {half == 0 ? Vec2(0.5f) : Vec2(view) / (Vec2(Aspect(), 1) * half * 2.0f) + 0.5f, view.z};
}

Vec3 Camera::ViewportToWorld(Vec3 viewport) const {
    const Vec2 across = (Vec2(viewport) * 2.0f - 1.0f) * Vec2(Aspect(), 1) * HalfHeightAt(viewport.z);
    return TransformPoint(ViewToWorld(Owner()), {across, viewport.z});
}

Ray Camera::ScreenToRay(Vec2 screen) const {
    // Two points under the same pixel give the direction, which serves both projections: parallel
    // rays when orthographic, spreading ones otherwise.
    const Vec3 origin = ScreenToWorld({screen, nearPlane});
    return {origin, glm::normalize(ScreenToWorld({screen, farPlane}) - origin)};
}

}  // namespace engine
