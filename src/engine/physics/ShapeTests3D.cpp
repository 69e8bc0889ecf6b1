/*
 * Finds where two solids touch, and where a segment meets one, with Bullet. Bodies live on the
 * stack for one call. The pair test borrows the dispatcher of one shared world and reports through
 * a callback, while the segment test needs no world.
 */
#include <btBulletCollisionCommon.h>

#include "engine/physics/ShapeTests.h"

namespace engine::detail {
namespace {

btVector3 ToLibrary(Vec3 v) {
    return {v.x, v.y, v.z};
}

Vec3 FromLibrary(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

struct Body {
    explicit Body(const Shape& shape) : ball(shape.halfSize.x), box(ToLibrary(shape.halfSize)) {
        const Quat& turn = shape.rotation;
        box.setMargin(0);
        // The object holds a plain pointer to the shape beside it, so a body must stay where it
        // was built: a copy would point into the original.
        object.setCollisionShape(shape.round ? static_cast<btCollisionShape*>(&ball) : &box);
        object.setWorldTransform(btTransform({turn.x, turn.y, turn.z, turn.w}, ToLibrary(shape.center)));
    }

    btSphereShape ball;
    btBoxShape box;
    btCollisionObject object;
};

/// The library's pair tests need a world, though nothing is ever put into it.
struct EmptyWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    // Comes last, since it holds pointers to the three above, which must be built before it and
    // outlive it.
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

struct FirstContact final : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet may hand over the pair in either order, with the normal pointing towards `first`.
        // The sign makes it point from b towards a, as in `Touch2D`.
        const float side = first->getCollisionObject() == a ? 1 : -1;
        // A positive distance means near but still apart. Of the real contacts, the first is kept.
        if (!found && point.getDistance() <= 0)
            found = {FromLibrary(point.getPositionWorldOnB()), FromLibrary(point.m_normalWorldOnB) * side};
        return 0;
    }

    const btCollisionObject* a = nullptr;
    std::optional<SurfacePoint> found;
};

}  // namespace

std::optional<SurfacePoint> Touch3D(const Shape& a, const Shape& b) {
    Body first(a);
    Body second(b);
    FirstContact contact;
    contact.a = &first.object;
    The<EmptyWorld>().world.contactPairTest(&first.object, &second.object, contact);
    return contact.found;
}

std::optional<SurfacePoint> Pierce3D(const Shape& shape, Vec3 from, Vec3 to) {
    Body body(shape);
    btCollisionWorld::ClosestRayResultCallback hit(ToLibrary(from), ToLibrary(to));
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), ToLibrary(from)),
                                    btTransform(btQuaternion::getIdentity(), ToLibrary(to)), &body.object,
                                    body.object.getCollisionShape(), body.object.getWorldTransform(), hit);
    if (!hit.hasHit())
        return std::nullopt;
    return SurfacePoint{FromLibrary(hit.m_hitPointWorld), FromLibrary(hit.m_hitNormalWorld)};
}

}  // namespace engine::detail
