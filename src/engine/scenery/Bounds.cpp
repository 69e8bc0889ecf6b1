/*
 * Moves upright boxes by a matrix and tests them against the planes of a camera's view.
 */
#include "engine/scenery/Bounds.h"

#include <glm/matrix.hpp>

namespace engine {

Bounds Bounds::Transformed(const Mat4& matrix) const {
    if (IsEmpty())
        return {};
    const Vec3 center = TransformPoint(matrix, Center());
    Vec3 half;
    for (int axis = 0; axis < 3; ++axis)
        half += glm::abs(Vec3(matrix[axis])) * HalfSize()[axis];
    return {center - half, center + half};
}

Frustum::Frustum(const Mat4& worldToClip) {
    const Mat4 rows = glm::transpose(worldToClip);
    // A point in clip space is inside while -w <= x <= w, so neither w + x nor w - x may be
    // negative; likewise for y and z.
    _planes = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
               rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
}

bool Frustum::Touches(const Bounds& bounds) const {
    if (bounds.IsEmpty())
        return false;
    const Vec4 center(bounds.Center(), 1);
    const Vec3 half = bounds.HalfSize();
    // The second term is the reach of the corner farthest along the normal, so a box fails a plane
    // only when even that corner lies behind it.
    return std::ranges::all_of(
        _planes, [&](Vec4 plane) { return glm::dot(plane, center) + glm::dot(glm::abs(Vec3(plane)), half) >= 0; });
}

}  // namespace engine
