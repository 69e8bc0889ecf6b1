#pragma once

#include "engine/ui/VertexList.h"

namespace engine {

/// The mesh of a mask: `outer` without the hole between the two corners. With both at the origin there is no hole.
void AddHoleFrame(VertexList& mesh, const Rect& outer, Vec2 holeMin, Vec2 holeMax, Color32 color);

}  // namespace engine
