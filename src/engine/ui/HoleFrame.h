#pragma once

#include "engine/ui/VertexList.h"

namespace engine {

/// Adds the eight vertices and triangles of the frame between `outer` and a hole: first the outer corners, then the
/// hole's, each clockwise from the top left. When both corners of the hole are at the origin there is no hole, and
/// the answer is false with nothing added.
bool AddFrameAroundHole(VertexList& mesh, const Rect& outer, Vec2 holeMin, Vec2 holeMax, Color32 color);

}  // namespace engine
