#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/scenery/SceneryRenderer.h"

namespace engine {

/// Lines in the world that last for one frame. Players never see them: it takes a `DebugLineRenderer` in the scene.
class DebugLines {
public:
    struct Line {
        Vec3 from;
        Vec3 to;
        Color color;
    };

    void Add(const Line& line);
    std::span<const Line> OfThisFrame() const;

private:
    std::vector<Line> _lines;
    std::int64_t _frame = 0;
};

/// Shows the debug lines to the cameras that see its layer.
class DebugLineRenderer final : public SceneryRenderer {
public:
    Bounds WorldBounds() const override;

private:
    void Draw(DrawList& list, const DrawList::State& state, const Camera& camera) const override;
};

}  // namespace engine
