/*
 * Declares two effects that change a graphic's vertices each time its mesh is rebuilt: one splits
 * glyphs into coloured bands, the other tints the existing vertices over a common range.
 * `TextGradient` asks for a rebuild in its setters, whereas `GradientColor` collects changes until
 * `Refresh`, so several can share one rebuild.
 */
#pragma once

#include <span>
#include <vector>

#include "engine/tween/Curve.h"
#include "engine/ui/MeshEffect.h"

namespace widgets {

enum class EGradientDir { TopToBottom, BottomToTop, LeftToRight, RightToLeft };
constexpr std::string_view EnumNames(EGradientDir) {
    // The names stand in the order of the enumerators, and a new direction has to be added to
    // both.
    return "TopToBottom BottomToTop LeftToRight RightToLeft";
}

/// Runs through evenly spaced colours across each glyph, by cutting the glyph into bands.
class TextGradient : public engine::MeshEffect {
public:
    static void Describe(engine::TypeBuilder<TextGradient>& type);

    EGradientDir GradientDir() const { return m_GradientDir; }
    void SetGradientDir(EGradientDir direction);
    const std::vector<engine::Color>& ColorArray() const { return m_ColorArray; }
    /// With fewer than two the effect does nothing.
    void SetColorArray(std::vector<engine::Color> colors);

    // Replaces each quad by one quad per pair of neighbouring colours, so four colours triple the
    // number of vertices. The glyph's own colour and alpha give way to those of the array.
    void ModifyMesh(engine::VertexList& mesh) override;

private:
    // `quad` is a view into `m_VertexCache`, so the bands go to `m_VertexList`; growing the cache
    // here could leave the view dangling.
    void AddBands(std::span<const engine::Vertex> quad);

    EGradientDir m_GradientDir = EGradientDir::TopToBottom;
    std::vector<engine::Color> m_ColorArray{engine::Color::Black(), engine::Color::White()};
    // Working buffers of `ModifyMesh`, empty between calls and kept only to reuse their memory.
    std::vector<engine::Vertex> m_VertexCache;
    std::vector<engine::Vertex> m_VertexList;
};

/// Colours a whole graphic from bottom to top, from left to right, or both. The setters only store: call `Refresh`.
class GradientColor : public engine::MeshEffect {
public:
    // `Both` multiplies the two gradients, so black in either one stays black.
    enum class DIRECTION { Vertical, Horizontal, Both };
    friend constexpr std::string_view EnumNames(DIRECTION) { return "Vertical Horizontal Both"; }

    static void Describe(engine::TypeBuilder<GradientColor>& type);

    DIRECTION Direction() const { return direction; }
    void SetDirection(DIRECTION value) { direction = value; }
    engine::Color ColorTop() const { return colorTop; }
    void SetColorTop(engine::Color color) { colorTop = color; }
    engine::Color ColorBottom() const { return colorBottom; }
    void SetColorBottom(engine::Color color) { colorBottom = color; }
    engine::Color ColorLeft() const { return colorLeft; }
    void SetColorLeft(engine::Color color) { colorLeft = color; }
    engine::Color ColorRight() const { return colorRight; }
    void SetColorRight(engine::Color color) { colorRight = color; }
    bool IsBeAffectedBySelfColor() const { return isBeAffectedBySelfColor; }
    void SetIsBeAffectedBySelfColor(bool value) { isBeAffectedBySelfColor = value; }
    bool IsGradientAlpha() const { return isGradientAlpha; }
    void SetIsGradientAlpha(bool value) { isGradientAlpha = value; }
    bool PerLineVerticalGradient() const { return perLineVerticalGradient; }
    void SetPerLineVerticalGradient(bool value) { perLineVerticalGradient = value; }
    // The curve is handed out for editing in place, and such an edit also needs `Refresh` to show.
    engine::Curve& VerticalGradientCurve() { return verticalGradientCurve; }
    engine::Curve& HorizontalGradientCurve() { return horizontalGradientCurve; }
    void Refresh() { SetGraphicDirty(); }

    void ModifyMesh(engine::VertexList& mesh) override;

    /// Cuts a triangle stream into runs that lie at one height.
    static std::vector<std::span<engine::Vertex>> GroupVerticesByLines(std::span<engine::Vertex> stream);
    // The mean height of the vertices, or 0 for none.
    static float GetAverageY(std::span<const engine::Vertex> vertices);
    // The limit is in the mesh's units and is exclusive: heights exactly 2 apart belong to
    // different runs.
    static bool IsSameLine(float y, float otherY) { return std::abs(y - otherY) < 2; }

private:
    /// Spreads the gradient over `range`, across the vertices.
    void Paint(std::span<engine::Vertex> vertices, const engine::Rect& range) const;

    DIRECTION direction = DIRECTION::Both;
    engine::Color colorTop = engine::Color::White();
    // With the default direction, black here darkens the lower edge completely, whatever the left
    // and right colours are.
    engine::Color colorBottom = engine::Color::Black();
    engine::Color colorLeft{1, 0, 0, 1};
    engine::Color colorRight{0, 0, 1, 1};
    // If set, the gradient multiplies the vertex's colour; otherwise it starts from white and
    // replaces it.
    bool isBeAffectedBySelfColor = false;
    // If set, the alpha comes from the computed colour; otherwise the vertex's alpha is put back
    // at the end.
    bool isGradientAlpha = true;
    // Has no effect when the direction is `Horizontal`.
    bool perLineVerticalGradient = false;
    // The curves turn a position between 0 and 1 into a blend share, and `Paint` clamps the
    // result, so a curve that overshoots just holds the end colour.
    engine::Curve verticalGradientCurve = engine::Curve::Linear(0, 0, 1, 1);
    engine::Curve horizontalGradientCurve = engine::Curve::Linear(0, 0, 1, 1);
};

}  // namespace widgets
