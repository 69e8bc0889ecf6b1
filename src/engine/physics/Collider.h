#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// A box or a ball where it is in the world. In two dimensions, z is ignored.
struct Shape {
    bool round = false;
    Vec3 center;
    Quat rotation{1, 0, 0, 0};
    Vec3 halfSize;  ///< of a ball, the radius on every axis
};

/// A shape that follows its node and reports what it touches. It pushes nothing away. Colliders of two dimensions meet
/// only each other, and so do those of three.
class Collider : public Component {
public:
    static void Describe(TypeBuilder<Collider>& type);

    virtual bool IsFlat() const { return false; }
    virtual Shape WorldShape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    /// Touching a trigger is an overlap instead of a collision.
    bool isTrigger = false;
    Vec3 center;

protected:
    Shape Box(Vec3 size) const;
    Shape Ball(float radius) const;
};

class BoxCollider final : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& type);
    Shape WorldShape() const override { return Box(size); }

    Vec3 size{1};
};

class SphereCollider : public Collider {
public:
    static void Describe(TypeBuilder<SphereCollider>& type);
    Shape WorldShape() const override { return Ball(radius); }

    float radius = 0.5f;
};

class BoxCollider2D final : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider2D>& type);
    bool IsFlat() const override { return true; }
    Shape WorldShape() const override { return Box(Vec3(size, 0)); }

    Vec2 size{1};
};

class CircleCollider2D final : public SphereCollider {
public:
    bool IsFlat() const override { return true; }
};

/// What a collider has touched, and where.
struct Collision {
    Ref<Collider> collider;  ///< the other one
    Vec3 point;
    Vec3 normal;  ///< away from the other one
};

struct Contact {
    enum class Stage { Enter, Stay, Exit };

    Stage stage = Stage::Enter;
    bool trigger = false;
    bool flat = false;
    Collision collision;
};

/// A component that derives from this hears, at every fixed step, of the contacts of its node's colliders.
struct ContactHandler {
    virtual ~ContactHandler() = default;
    virtual void OnContact(const Contact& contact) = 0;
};

/// The same for presses on its node's colliders, as the main camera sees them.
struct MouseHandler {
    virtual ~MouseHandler() = default;
    virtual void OnMouseDown() = 0;
    /// Every later frame, while the button is held.
    virtual void OnMouseDrag() = 0;
    virtual void OnMouseUp() = 0;
};

}  // namespace engine
