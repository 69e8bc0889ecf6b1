/*
 * Builds a flat frame from two rings of four corners, the outer rectangle's and the hole's, and
 * joins them side by side.
 */
#include "engine/ui/HoleFrame.h"

namespace engine {

bool AddFrameAroundHole(VertexList& mesh, const Rect& outer, Vec2 holeMin, Vec2 holeMax, Color32 color) {
    constexpr float AtOrigin = 1e-5f;
    if (glm::length(holeMin) < AtOrigin && glm::length(holeMax) < AtOrigin)
        return false;

    const int first = mesh.Count();
    for (const auto& [min, max] : {std::pair(outer.Min(), outer.Max()), std::pair(holeMin, holeMax)})
        for (const Vec2& corner : {Vec2(min.x, max.y), max, Vec2(max.x, min.y), min})
            mesh.AddVertex(corner, color);
    // Each side is two triangles. The last wraps round: with `first` at 0 it yields 7, 3, 0 and 7,
    // 0, 4.
    for (int side = 0; side < 4; ++side) {
        const int from = first + side;
        const int to = first + (side + 1) % 4;
        mesh.AddTriangle(from + 4, from, to);
        mesh.AddTriangle(from + 4, to, to + 4);
    }
    return true;
}

}  // namespace engine
