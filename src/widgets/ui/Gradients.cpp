/*
 * Recolours the finished mesh of a graphic in two ways. `TextGradient` cuts every six-vertex quad
 * into bands between neighbouring colours and so adds vertices, while `GradientColor` keeps the
 * vertices and tints each by where it lies in a range. Both read the mesh as a stream of
 * triangles, change that and write it back.
 */
#include "widgets/ui/Gradients.h"

namespace widgets {

using namespace engine;

namespace {

constexpr std::size_t VerticesPerQuad = 6;
// Dividing by a narrower range would blow up, so `Paint` does not blend along such an axis.
constexpr float SmallestRange = 0.001f;

// Position and texture coordinates are interpolated, but the colour is the caller's and the
// silhouette is taken from `from`.
Vertex Between(const Vertex& from, const Vertex& to, float t, Color32 color) {
    return {Lerp(from.position, to.position, t), color, Lerp(from.uv, to.uv, t), from.silhouette};
}

/// The box around the vertices and one more point.
Rect BoundsOf(std::span<const Vertex> vertices, Vec2 point) {
    // Starting from the point gives a valid box even without vertices, and means that the box
    // always contains that point.
    Vec2 min = point;
    Vec2 max = point;
    for (const Vertex& vertex : vertices) {
        min = glm::min(min, Vec2(vertex.position));
        max = glm::max(max, Vec2(vertex.position));
    }
    return Rect::Between(min, max);
}

}  // namespace

void TextGradient::Describe(TypeBuilder<TextGradient>& type) {
    type.Base<MeshEffect>()
        .Field("m_GradientDir", &TextGradient::m_GradientDir)
        .Field("m_ColorArray", &TextGradient::m_ColorArray);
}

void TextGradient::SetGradientDir(EGradientDir direction) {
    m_GradientDir = direction;
    SetGraphicDirty();
}

void TextGradient::SetColorArray(std::vector<Color> colors) {
    m_ColorArray = std::move(colors);
    SetGraphicDirty();
}

void TextGradient::ModifyMesh(VertexList& mesh) {
    // One colour makes no band, and fewer than six indices make no quad; the mesh then stays as it
    // is.
    if (m_ColorArray.size() < 2 || mesh.Indices().size() < VerticesPerQuad)
        return;
    mesh.GetStream(m_VertexCache);
    for (std::size_t first = 0; first + VerticesPerQuad <= m_VertexCache.size(); first += VerticesPerQuad)
        AddBands(std::span(m_VertexCache).subspan(first, VerticesPerQuad));
    mesh.SetStream(m_VertexList);
    m_VertexCache.clear();
    // Clearing keeps the memory of both buffers for the next rebuild.
    m_VertexList.clear();
}

void TextGradient::AddBands(std::span<const Vertex> quad) {
    const bool vertical = m_GradientDir == EGradientDir::TopToBottom || m_GradientDir == EGradientDir::BottomToTop;
    const bool reversed = m_GradientDir == EGradientDir::BottomToTop || m_GradientDir == EGradientDir::RightToLeft;
    // A quad arrives as top left, top right, bottom right, bottom right, bottom left, top left, so
    // its four corners are at 0, 1, 2 and 4.
    const Vertex& topLeft = quad[0];
    const Vertex& topRight = quad[1];
    const Vertex& bottomRight = quad[2];
    const Vertex& bottomLeft = quad[4];
    const std::size_t bands = m_ColorArray.size() - 1;

    // The cut at a stop: its left or top end first.
    const auto cutAt = [&](std::size_t stop) {
        // Three colours lie at 0, 0.5 and 1 from the top or left, or at 1, 0.5 and 0 when
        // reversed.
        const float t = static_cast<float>(reversed ? bands - stop : stop) / static_cast<float>(bands);
        const Color32 color = m_ColorArray[stop];
        return std::pair(Between(topLeft, vertical ? bottomLeft : topRight, t, color),
                         Between(vertical ? topRight : bottomLeft, bottomRight, t, color));
    };
    for (std::size_t band = 0; band < bands; ++band) {
        // Reversed, the later stop lies nearer the top or left. Swapping the two keeps `first` on
        // that side, and with it the winding of the triangles.
        const auto [first, firstFar] = cutAt(reversed ? band + 1 : band);
        const auto [second, secondFar] = cutAt(reversed ? band : band + 1);
        // A cut runs from left to right in a vertical gradient and from top to bottom in a
        // horizontal one, so its far end is the band's right corner in one case and its lower
        // corner in the other.
        const Vertex& right = vertical ? firstFar : second;
        const Vertex& below = vertical ? second : firstFar;
        // Same corner order as in the incoming quad, so each band is again a quad of the form that
        // this method expects.
        m_VertexList.insert(m_VertexList.end(), {first, right, secondFar, secondFar, below, first});
    }
}

void GradientColor::Describe(TypeBuilder<GradientColor>& type) {
    type.Base<MeshEffect>()
        .Field("direction", &GradientColor::direction)
        .Field("colorTop", &GradientColor::colorTop)
        .Field("colorBottom", &GradientColor::colorBottom)
        .Field("colorLeft", &GradientColor::colorLeft)
        .Field("colorRight", &GradientColor::colorRight)
        .Field("isBeAffectedBySelfColor", &GradientColor::isBeAffectedBySelfColor)
        .Field("isGradientAlpha", &GradientColor::isGradientAlpha)
        .Field("perLineVerticalGradient", &GradientColor::perLineVerticalGradient)
        .Field("verticalGradientCurve", &GradientColor::verticalGradientCurve)
        .Field("horizontalGradientCurve", &GradientColor::horizontalGradientCurve);
}

void GradientColor::ModifyMesh(VertexList& mesh) {
    std::vector<Vertex> stream;
    mesh.GetStream(stream);
    if (stream.empty())
        return;
    // The empty point adds the local origin to the box, so the range reaches at least that far.
    const Rect whole = BoundsOf(stream, {});
    if (perLineVerticalGradient && direction != DIRECTION::Horizontal) {
        for (const std::span<Vertex> line : GroupVerticesByLines(stream)) {
            const Rect own = BoundsOf(line, line.front().position);
            // A run supplies only its own height. The horizontal range stays that of the whole
            // graphic, so the colours from left to right do not start afresh in each run.
            Paint(line, {whole.x, own.y, whole.width, own.height});
        }
    } else {
        Paint(stream, whole);
    }
    mesh.SetStream(stream);
}

void GradientColor::Paint(std::span<Vertex> vertices, const Rect& range) const {
    for (Vertex& vertex : vertices) {
        const auto blend = [&](int axis, const Curve& curve, Color from, Color to) {
            // A vertex at 25 in a range from 0 to 100 gives 0.25, which the curve then maps to the
            // share of `to`.
            const float along = (vertex.position[axis] - range.Min()[axis]) / range.Size()[axis];
            return Lerp(from, to, Clamp01(curve.Evaluate(along)));
        };
        Color color = isBeAffectedBySelfColor ? vertex.color.ToColor() : Color::White();
        // Vertical and horizontal tints multiply. Without height the vertical one falls back to
        // `colorTop`, and without width the horizontal one is left out.
        if (direction != DIRECTION::Horizontal)
            color = color *
                    (range.height > SmallestRange ? blend(1, verticalGradientCurve, colorBottom, colorTop) : colorTop);
        if (direction != DIRECTION::Vertical && range.width > SmallestRange)
            color = color * blend(0, horizontalGradientCurve, colorLeft, colorRight);
        // Without `isGradientAlpha` the vertex keeps its own alpha, whatever the gradient colours
        // hold.
        vertex.color = isGradientAlpha ? color : color.WithAlpha(vertex.color.ToColor().a);
    }
}

std::vector<std::span<Vertex>> GradientColor::GroupVerticesByLines(std::span<Vertex> stream) {
    std::vector<std::span<Vertex>> lines;
    float lineY = 0;
    for (std::size_t first = 0; first + 3 <= stream.size(); first += 3) {
        const std::span<Vertex> triangle = stream.subspan(first, 3);
        const float y = GetAverageY(triangle);
        // A triangle can only join the run just before it, because a span must be contiguous; an
        // earlier run at the same height is not looked for.
        if (!lines.empty() && IsSameLine(y, lineY))
            lines.back() = {lines.back().data(), lines.back().size() + 3};
        else
            lines.push_back(triangle);
        // Keeps a running mean of the run. Its first triangle has weight 3 / 3 and replaces the
        // old value, the second has weight 3 / 6, so heights 10 and 11 give 10.5.
        lineY = Lerp(lineY, y, 3 / static_cast<float>(lines.back().size()));
    }
    return lines;
}

float GradientColor::GetAverageY(std::span<const Vertex> vertices) {
    float sum = 0;
    for (const Vertex& vertex : vertices)
        sum += vertex.position.y;
    return vertices.empty() ? 0 : sum / static_cast<float>(vertices.size());
}

}  // namespace widgets
