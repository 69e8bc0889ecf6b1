/*
 * Converts points and boxes between screen, world and node space. The way in from the screen is a
 * chain, `ContainsScreenPoint` over `ScreenToLocal` over `ScreenToWorld`, and a miss at any stage
 * comes out as none or false. Both box functions project corners through `BoundsOf`.
 */
#include "engine/ui/ScreenSpace.h"

#include "engine/ui/Canvas.h"

namespace engine {
namespace {

template <class F>
Rect BoundsOf(const Rect& rect, F&& project) {
    Vec2 min = project(Vec3(rect.Min(), 0));
    Vec2 max = min;
    // All four corners count, because after a rotation any of them can be the outermost.
    for (const Vec2& corner : {Vec2(rect.x, rect.Max().y), rect.Max(), Vec2(rect.Max().x, rect.y)}) {
        const Vec2 point = project(Vec3(corner, 0));
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return Rect::Between(min, max);
}

}  // namespace

Vec2 WorldToScreen(Vec3 world, Ref<Camera> camera) {
    return camera ? camera->WorldToScreen(world) : world;
}

std::optional<Vec3> ScreenToWorld(const Node& node, Vec2 screen, Ref<Camera> camera) {
    const Ray ray = camera ? camera->ScreenToRay(screen) : Ray{Vec3(screen, 0)};
    const Vec3 normal = node.Forward();
    const float approach = glm::dot(normal, ray.direction);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::abs(approach) < 1e-6f)
        return std::nullopt;
    const float distance = glm::dot(normal, node.Position() - ray.origin) / approach;
    // Without a camera the ray starts at z 0 and the plane may lie on either side, so a negative
    // distance is valid there.
    return camera && distance < 0 ? std::nullopt : std::optional(ray.At(distance));
}

std::optional<Vec2> ScreenToLocal(const Node& node, Vec2 screen, Ref<Camera> camera) {
    const std::optional<Vec3> world = ScreenToWorld(node, screen, camera);
    if (!world)
        return std::nullopt;
    // Solved in the plane, so that a z scale of 0 does no harm.
    const Vec3 x = node.LocalToWorld()[0];
    const Vec3 y = node.LocalToWorld()[1];
    const Vec3 normal = glm::cross(x, y);
    const Vec3 offset = *world - node.Position();
    const float area = glm::dot(normal, normal);
    // Written this way round to turn away NaN as well as an axis scaled to 0.
    if (!(area > 0))
        return std::nullopt;
    // Solves `offset = a * x + b * y`. With x (2, 0, 0), y (0, 2, 0) and offset (6, 4, 0), the
    // area is 16 and the result (48, 32) / 16 = (3, 2).
    return Vec2(glm::dot(glm::cross(offset, y), normal), glm::dot(glm::cross(x, offset), normal)) / area;
}

bool ContainsScreenPoint(const Node& node, Vec2 screen, Ref<Camera> camera) {
    const std::optional<Vec2> local = ScreenToLocal(node, screen, camera);
    return local && node.LocalRect().Contains(*local);
}

Rect ScreenBounds(const Node& node, const Rect& local, Ref<Camera> camera) {
    return BoundsOf(local, [&](Vec3 corner) { return WorldToScreen(node.ToWorld(corner), camera); });
}

Rect RelativeBounds(const Node& space, const Node& target) {
    const Mat4 toSpace = space.WorldToLocal();
    return BoundsOf(target.LocalRect(), [&](Vec3 corner) { return TransformPoint(toSpace, target.ToWorld(corner)); });
}

Ref<Camera> CameraOf(const Node& node) {
    const Ref<Canvas> canvas = Canvas::Above(node);
    return canvas ? canvas->EventCamera() : nullptr;
}

}  // namespace engine
