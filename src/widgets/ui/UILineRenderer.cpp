/*
 * Turns a list of points into a thick line. `OnPopulateMesh` walks the points and collects pairs
 * of edge positions, and `DrawStrip` joins each pair to the next with a quad. With a corner
 * radius, each pair is set back from the corner and `DrawCorner` adds an arc as a strip of its
 * own. The setters mark the vertices dirty, so the mesh is rebuilt from the stored points.
 */
#include "widgets/ui/UILineRenderer.h"

#include "engine/ui/ScreenSpace.h"

namespace widgets {

using namespace engine;

namespace {

constexpr int MostCornerSegments = 1000;

// Points that nearly coincide give the zero vector, which avoids normalizing a length of 0 and
// which `TurnBetween` takes as a missing direction.
Vec2 DirectionOf(Vec2 way) {
    return glm::length(way) > 1e-5f ? glm::normalize(way) : Vec2();
}

/// In radians, positive to the left; 0 when a direction is missing.
float TurnBetween(Vec2 in, Vec2 out) {
    if (in == Vec2() || out == Vec2())
        return 0;
    const float cross = in.x * out.y - in.y * out.x;
    // The angle lies between 0 and pi, and the sign of `cross` adds the side. From (1, 0) to (0,
    // 1), `cross` is 1 and the dot product 0, which gives +pi / 2.
    const float angle = std::atan2(std::abs(cross), glm::dot(in, out));
    return cross >= 0 ? angle : -angle;
}

}  // namespace

void UILineRenderer::Describe(TypeBuilder<UILineRenderer>& type) {
    type.Base<Graphic>()
        .Field("points", &UILineRenderer::points)
        .Field("lineWidth", &UILineRenderer::lineWidth)
        .Field("lineColor", &UILineRenderer::lineColor)
        .Field("cornerRadius", &UILineRenderer::cornerRadius)
        .Field("cornerSegments", &UILineRenderer::cornerSegments);
}

void UILineRenderer::DrawLine(const std::vector<Vec2>& screenPoints) {
    if (screenPoints.size() < 2)
        return;
    points.clear();
    // A point that cannot be converted becomes the origin, so the number of points stays the same.
    for (const Vec2& point : screenPoints)
        points.push_back(ScreenToLocal(Owner(), point).value_or(Vec2()));
    SetVerticesDirty();
}

void UILineRenderer::SetLineColor(Color color) {
    lineColor = color;
    SetVerticesDirty();
}

void UILineRenderer::SetWidth(float width) {
    lineWidth = width;
    SetVerticesDirty();
}

void UILineRenderer::ResetSelf() {
    points.clear();
    SetVerticesDirty();
}

void UILineRenderer::OnPopulateMesh(VertexList& mesh) {
    if (points.size() < 2)
        return;
    // Without a direction both edges fall on the point itself, so the strip starts with no width.
    std::vector<Sides> strip{SidesOf(points.front(), {})};
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 point = points[i];
        const Vec2 wayIn = i > 0 ? point - points[i - 1] : Vec2();
        const Vec2 wayOut = points[i + 1] - point;
        const Vec2 in = DirectionOf(wayIn);
        const Vec2 out = DirectionOf(wayOut);
        // An exact reversal, a turn of pi, takes the plain branch.
        if (cornerRadius > 0 && std::abs(TurnBetween(in, out)) < Pi) {
            // At most half of each neighbouring stretch, so that the corners at its two ends
            // cannot overlap. The first point has no way in, which makes its radius 0.
            const float radius = std::min({cornerRadius, glm::length(wayIn) / 2, glm::length(wayOut) / 2});
            strip.push_back(SidesOf(point - radius * in, in));
            DrawCorner(mesh, cornerSegments, point, in, out, radius);
            strip.push_back(SidesOf(point + radius * out, out));
        } else {
            strip.push_back(SidesOf(point, out));
        }
    }
    strip.push_back(SidesOf(points.back(), DirectionOf(points.back() - points[points.size() - 2])));
    DrawStrip(mesh, strip);
}

void UILineRenderer::DrawCorner(VertexList& mesh, int segments, Vec2 center, Vec2 in, Vec2 out, float radius) const {
    if (segments < 1)
        return;
    segments = std::min(segments, MostCornerSegments);
    const float start = std::atan2(in.y, in.x);
    // A left quarter turn in 4 segments takes steps of pi / 8 and needs five pairs of edges, hence
    // the `<=` below.
    const float step = TurnBetween(in, out) / static_cast<float>(segments);
    std::vector<Sides> arc;
    for (int i = 0; i <= segments; ++i) {
        const float angle = start + step * static_cast<float>(i);
        const Vec2 direction(std::cos(angle), std::sin(angle));
        arc.push_back(SidesOf(center + radius * direction, direction));
    }
    DrawStrip(mesh, arc);
}

void UILineRenderer::DrawSegment(VertexList& mesh, Vec2 firstStart, Vec2 firstEnd, Vec2 secondStart,
                                 Vec2 secondEnd) const {
    // Indices count from the vertices already in the mesh, since many segments share it.
    const int first = mesh.Count();
    // The second pair is added in reverse to go round the quad, which the two triangles split
    // along the diagonal from `firstStart` to `secondEnd`.
    for (const Vec2& corner : {firstStart, firstEnd, secondEnd, secondStart})
        mesh.AddVertex(corner, lineColor);
    mesh.AddTriangle(first, first + 1, first + 2);
    mesh.AddTriangle(first, first + 2, first + 3);
}

UILineRenderer::Sides UILineRenderer::SidesOf(Vec2 point, Vec2 direction) const {
    // The direction turned a quarter to the right. For (1, 0) and a width of 5, `first` lies 2.5
    // below the point and `second` 2.5 above.
    const Vec2 across = Vec2(direction.y, -direction.x) * (lineWidth / 2);
    return {point + across, point - across};
}

void UILineRenderer::DrawStrip(VertexList& mesh, const std::vector<Sides>& strip) const {
    for (std::size_t i = 1; i < strip.size(); ++i)
        DrawSegment(mesh, strip[i - 1].first, strip[i].first, strip[i - 1].second, strip[i].second);
}

}  // namespace widgets
