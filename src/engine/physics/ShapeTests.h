#pragma once

#include <optional>

#include "engine/physics/Collider.h"

/// The geometry of touching, from Box2D in two dimensions and from Bullet in three.
namespace engine::detail {

struct SurfacePoint {
    Vec3 point;
    Vec3 normal;
};

/// The normal points from `b` to `a`.
std::optional<SurfacePoint> Touch2D(const Shape& a, const Shape& b);
std::optional<SurfacePoint> Touch3D(const Shape& a, const Shape& b);
bool Contains2D(const Shape& shape, Vec2 point);
/// Where the way between two points enters the shape.
std::optional<SurfacePoint> Pierce3D(const Shape& shape, Vec3 from, Vec3 to);

}  // namespace engine::detail
