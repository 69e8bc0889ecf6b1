/*
 * Converts between Euler angles, quaternions and affine matrices. ToEuler relies on the order in
 * which FromEuler multiplies, so the two must change together.
 */
#include "engine/core/Math.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0), Vec4(position, 1)};
}

Mat4 InverseAffine(const Mat4& matrix) {
    // Also rejects subnormal, infinite and NaN determinants.
    return std::isnormal(glm::determinant(glm::mat3(matrix))) ? glm::affineInverse(matrix) : Mat4(0);
}

Quat FromEuler(Vec3 degrees) {
    const Vec3 angles = degrees * DegreesToRadians;
    return glm::angleAxis(angles.y, Vec3(0, 1, 0)) * glm::angleAxis(angles.x, Vec3(1, 0, 0)) *
           glm::angleAxis(angles.z, Vec3(0, 0, 1));
}

Vec3 ToEuler(Quat rotation) {
    const glm::mat3 m = glm::mat3_cast(rotation);
    // This element is minus the sine of x; rounding may push it past 1, where asin gives NaN.
    Vec3 angles(std::asin(Clamp(-m[2][1], -1.0f, 1.0f)), 0, 0);
    if (std::abs(m[2][1]) < 0.99999f) {
        angles.y = std::atan2(m[2][0], m[2][2]);
        angles.z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down, where y and z turn about the same axis
        angles.y = std::atan2(-m[0][2], m[0][0]);
    }
    // Brings negative angles into range: -90 becomes 270.
    return glm::mod(angles / DegreesToRadians + 360.0f, 360.0f);
}

}  // namespace engine
