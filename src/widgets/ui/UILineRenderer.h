#pragma once

#include <vector>

#include "engine/ui/Graphic.h"

namespace widgets {

/// Draws a polyline of constant thickness, such as the trail of a finger.
class UILineRenderer : public engine::Graphic {
public:
    static void Describe(engine::TypeBuilder<UILineRenderer>& type);

    /// Takes points of the screen, as an overlay canvas sees them. Fewer than two change nothing.
    void DrawLine(const std::vector<engine::Vec2>& screenPoints);
    void SetLineColor(engine::Color color);
    void SetWidth(float width);
    void ResetSelf();

    /// An arc around `center`, from the direction `in` to the direction `out`.
    void DrawCorner(engine::VertexList& mesh, int segments, engine::Vec2 center, engine::Vec2 in, engine::Vec2 out,
                    float radius) const;
    void DrawSegment(engine::VertexList& mesh, engine::Vec2 firstStart, engine::Vec2 firstEnd, engine::Vec2 secondStart,
                     engine::Vec2 secondEnd) const;

    std::vector<engine::Vec2> points;
    float lineWidth = 5;
    engine::Color lineColor;  ///< used in place of the graphic's colour
    float cornerRadius = 5;
    int cornerSegments = 0;

protected:
    void OnPopulateMesh(engine::VertexList& mesh) override;

private:
    /// The two edges of the line at one place.
    struct Sides {
        engine::Vec2 first;
        engine::Vec2 second;
    };

    Sides SidesOf(engine::Vec2 point, engine::Vec2 direction) const;
    void DrawStrip(engine::VertexList& mesh, const std::vector<Sides>& strip) const;
};

}  // namespace widgets
