#pragma once

#include <array>
#include <limits>

#include "engine/core/Math.h"

namespace engine {

/// An upright box. It is empty until it has been given a point.
struct Bounds {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};

    bool IsEmpty() const { return min.x > max.x; }
    Vec3 Center() const { return (min + max) / 2.0f; }
    Vec3 HalfSize() const { return (max - min) / 2.0f; }
    void Include(Vec3 point) { Include(Bounds{point, point}); }
    void Include(const Bounds& other) { *this = {glm::min(min, other.min), glm::max(max, other.max)}; }
    /// The upright box around this one, once the matrix has moved it.
    Bounds Transformed(const Mat4& matrix) const;
};

/// The six planes around what a camera sees.
class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& worldToClip);

    /// A box just outside a corner may count as touching.
    bool Touches(const Bounds& bounds) const;

private:
    /// Each is a normal that points inward, and an offset.
    std::array<Vec4, 6> _planes;
};

}  // namespace engine
