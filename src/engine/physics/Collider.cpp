/*
 * Registers enabled colliders with Physics and works out their shapes in the world from the node's
 * place, rotation and scale.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"

namespace engine {

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Base<Component>().Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>().Field("size", &BoxCollider::size);
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius);
}

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& type) {
    type.Base<Collider>().Field("size", &BoxCollider2D::size);
}

void Collider::OnEnable() {
    The<Physics>()._colliders.push_back(this);
}

// Physics holds plain pointers, so a collider must leave the list before it goes away.
void Collider::OnDisable() {
    std::erase(The<Physics>()._colliders, this);
}

// A mirrored node has a negative scale, but half sizes must stay positive: width 2 at scale -3
// gives 3.
Shape Collider::Box(Vec3 size) const {
    return {false, Owner().ToWorld(center), Owner().Rotation(), glm::abs(size * Owner().WorldScale()) / 2.0f};
}

// A ball stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1, -3, 2)
// gives 1.5.
Shape Collider::Ball(float radius) const {
    const Vec3 scale = glm::abs(Owner().WorldScale());
    const float largest = std::max({scale.x, scale.y, IsFlat() ? 0 : scale.z});
    return {true, Owner().ToWorld(center), Owner().Rotation(), Vec3(std::abs(radius) * largest)};
}

}  // namespace engine
