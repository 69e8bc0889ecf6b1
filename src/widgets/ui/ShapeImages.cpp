/*
 * Builds the meshes of images that are cut to a circle, a rounded rectangle, a polygon or the area
 * under a polyline. Each `OnPopulateMesh` makes a short-lived `ShapeBuilder`, which reads the
 * image's rectangle, sprite and colour once, adds the vertices and then joins them by index. The
 * first three shapes are fans: the middle has to go in first, since `AddFan` takes vertex 0 as its
 * hub. The polyline is a strip of quads instead. Both count on a mesh that is empty at the start.
 */
#include "widgets/ui/ShapeImages.h"

namespace widgets {

using namespace engine;

namespace {

/// Far more than any screen can show, and few enough that a mistyped count cannot exhaust the memory.
constexpr int MostSegments = 10'000;

/// Adds the vertices of a shape, with the colour and the part of the sprite that the image has there.
class ShapeBuilder {
public:
    ShapeBuilder(const Image& image, VertexList& mesh)
        : _mesh(mesh),
          _rect(image.Owner().LocalRect()),
          _uv(image.ShownSprite() ? image.ShownSprite()->OuterUv() : Rect()),
          _color(image.GetColor()) {}

    bool HasArea() const { return _rect.width > 0 && _rect.height > 0; }
    Vec2 Size() const { return _rect.Size(); }

    // One fraction picks both the position and the place in the sprite, so the shape cuts the
    // sprite out and does not squeeze it. (0, 0) is the minimum corner, (1, 1) the opposite one.
    void AddAtFraction(Vec2 fraction) {
        _mesh.AddVertex(_rect.Min() + fraction * _rect.Size(), _color, _uv.Min() + fraction * _uv.Size());
    }
    // Divides by the size, so callers check `HasArea` first. In a width of 200, an offset of 50
    // becomes 50 / 200 + 0.5 = 0.75.
    void AddFromMiddle(Vec2 offset) { AddAtFraction(offset / _rect.Size() + 0.5f); }

    /// Joins vertex 0 to the `rim` vertices that follow it.
    void AddFan(int rim, bool closed) {
        // A rim of 4 gives the triangles (1, 0, 2), (2, 0, 3) and (3, 0, 4); closing it adds (4,
        // 0, 1).
        for (int k = 1; k < rim; ++k)
            _mesh.AddTriangle(k, 0, k + 1);
        if (closed)
            _mesh.AddTriangle(rim, 0, 1);
    }

private:
    VertexList& _mesh;
    Rect _rect;
    Rect _uv;
    Color32 _color;
};

// Step 0 points along +x, and step 10 of 40 is a quarter turn, (0, 1).
Vec2 OnCircle(int step, int steps) {
    const float angle = 2 * Pi * static_cast<float>(step) / static_cast<float>(steps);
    return {std::cos(angle), std::sin(angle)};
}

int FilledPart(float fraction, int count) {
    return ToInt(Clamp01(fraction) * static_cast<float>(count));
}

}  // namespace

void CircleImage::Describe(TypeBuilder<CircleImage>& type) {
    type.Base<Image>().Field("segements", &CircleImage::segements).Field("fillPercent", &CircleImage::fillPercent);
}

void CircleImage::OnPopulateMesh(VertexList& mesh) {
    ShapeBuilder shape(*this, mesh);
    if (!shape.HasArea() || segements < 1)
        return;
    const int steps = std::min(segements, MostSegments);
    const int rim = FilledPart(fillPercent, steps);
    const float radius = std::min(shape.Size().x, shape.Size().y) / 2;
    shape.AddFromMiddle({});
    for (int step = 0; step < rim; ++step)
        shape.AddFromMiddle(radius * OnCircle(step, steps));
    // A full rim ends one step short of the start, so the closing triangle fills that gap. A pie
    // stays open.
    shape.AddFan(rim, fillPercent >= 1);
}

void RoundRectangleImage::Describe(TypeBuilder<RoundRectangleImage>& type) {
    type.Base<Image>()
        .Field("segements", &RoundRectangleImage::segements)
        .Field("roundRectangleRadius", &RoundRectangleImage::roundRectangleRadius)
        .Field("fillPercent", &RoundRectangleImage::fillPercent);
}

void RoundRectangleImage::OnPopulateMesh(VertexList& mesh) {
    ShapeBuilder shape(*this, mesh);
    if (!shape.HasArea() || segements < 1)
        return;
    const int steps = std::min(segements, MostSegments);
    const Vec2 half = shape.Size() / 2.0f;
    // Beyond half the shorter side the corners would overlap. A radius of 0 or less puts all
    // vertices of a corner on one spot, which leaves a plain rectangle.
    const float radius = Clamp(static_cast<float>(roundRectangleRadius), 0.0f, std::min(half.x, half.y));
    const Vec2 corners[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    shape.AddFromMiddle({});
    // Both ends of each quarter arc are included, so 10 segments make 11 vertices a corner and 44
    // in all. A corner ends at the angle where the next begins, and the straight edge is the line
    // between these two.
    for (int corner = 0; corner < 4; ++corner)
        for (int step = 0; step <= steps; ++step)
            shape.AddFromMiddle(corners[corner] * (half - radius) +
                                radius * OnCircle(corner * steps + step, 4 * steps));
    shape.AddFan(FilledPart(fillPercent, 4 * steps + 4), fillPercent >= 1);
}

void CustomImage::Describe(TypeBuilder<CustomImage>& type) {
    type.Base<Image>().Field("allPoints", &CustomImage::allPoints);
}

void CustomImage::OnPopulateMesh(VertexList& mesh) {
    if (allPoints.empty()) {
        Image::OnPopulateMesh(mesh);
        return;
    }
    ShapeBuilder shape(*this, mesh);
    shape.AddAtFraction(Vec2(0.5f));
    // Points count from the middle, fractions from the minimum corner: (-0.5, -0.5) becomes (0,
    // 0).
    for (const Vec2& point : allPoints)
        shape.AddAtFraction(point + 0.5f);
    shape.AddFan(static_cast<int>(allPoints.size()), true);
}

void BrokenLineImage::Describe(TypeBuilder<BrokenLineImage>& type) {
    type.Base<Image>()
        .Field("width", &BrokenLineImage::width)
        .Field("height", &BrokenLineImage::height)
        .Field("allPoints", &BrokenLineImage::allPoints);
}

void BrokenLineImage::OnPopulateMesh(VertexList& mesh) {
    if (allPoints.empty()) {
        Image::OnPopulateMesh(mesh);
        return;
    }
    // Written as a negation so that NaN is turned away too, before the divisions below.
    if (!(width > 0 && height > 0))
        return;
    ShapeBuilder shape(*this, mesh);
    const int count = static_cast<int>(allPoints.size());
    for (const Vec2& point : allPoints)
        shape.AddAtFraction(point / Vec2(width, height));
    // Adds the feet of the inner points on the bottom edge, from right to left. Points 1 and
    // `count - 2` get none, because the first and the last point serve as theirs.
    for (int i = count - 3; i >= 2; --i)
        shape.AddAtFraction({allPoints[i].x / width, 0});

    // With 6 points, vertices 6 and 7 are the feet of points 3 and 2, and point 4 gets 2 * 6 - 3 -
    // 4 = 5, the last point.
    const auto below = [&](int point) { return point == 1 ? 0 : 2 * count - 3 - point; };
    // One quad for each pair of neighbours, from right to left. Fewer than 4 points draw nothing.
    for (int point = count - 2; point >= 2; --point) {
        mesh.AddTriangle(point, below(point), below(point - 1));
        mesh.AddTriangle(point, below(point - 1), point - 1);
    }
}

}  // namespace widgets
