/*
 * Tests two flat shapes against each other, or one against a point, with Box2D's collision
 * functions alone and no world. Each call builds short-lived bodies, in which `round` picks the
 * circle or the box.
 */
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/ShapeTests.h"

namespace engine::detail {
namespace {

struct Body {
    explicit Body(const Shape& shape)
        : round(shape.round),
          place({shape.center.x, shape.center.y}, b2Rot(ToEuler(shape.rotation).z * DegreesToRadians)) {
        circle.m_radius = shape.halfSize.x;
        // Half sizes are kept at the library's slop or above, so that a flat shape still gives a
        // box with an area.
        box.SetAsBox(std::max(shape.halfSize.x, b2_linearSlop), std::max(shape.halfSize.y, b2_linearSlop));
    }

    const b2Shape& Outline() const { return round ? static_cast<const b2Shape&>(circle) : box; }

    bool round;
    b2Transform place;
    b2CircleShape circle;
    b2PolygonShape box;
};

}  // namespace

std::optional<SurfacePoint> Touch2D(const Shape& a, const Shape& b) {
    const bool swapped = a.round && !b.round;  // the library wants the box first
    const Body first(swapped ? b : a);
    const Body second(swapped ? a : b);
    b2Manifold manifold{};
    // After the swap, a round first body means that both are round.
    if (first.round)
        b2CollideCircles(&manifold, &first.circle, first.place, &second.circle, second.place);
    else if (second.round)
        b2CollidePolygonAndCircle(&manifold, &first.box, first.place, &second.circle, second.place);
    else
        b2CollidePolygons(&manifold, &first.box, first.place, &second.box, second.place);
    if (manifold.pointCount == 0)
        return std::nullopt;

    b2WorldManifold world;
    world.Initialize(&manifold, first.place, first.Outline().m_radius, second.place, second.Outline().m_radius);
    // The library's normal runs from first to second. The sign makes it point from b towards a in
    // either order.
    return SurfacePoint{{world.points[0].x, world.points[0].y, 0},
                        Vec3(world.normal.x, world.normal.y, 0) * (swapped ? 1.0f : -1.0f)};
}

bool Contains2D(const Shape& shape, Vec2 point) {
    const Body body(shape);
    return body.Outline().TestPoint(body.place, {point.x, point.y});
}

}  // namespace engine::detail
