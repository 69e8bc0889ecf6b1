/*
 * Collects lines for the current frame and draws them as thin quads turned toward the camera. The
 * frame number stored with the list decides whether its lines still count, so nothing has to clear
 * them when a frame ends.
 */
#include "engine/scenery/DebugLines.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

void DebugLines::Add(const Line& line) {
    if (const std::int64_t frame = The<Time>().Frame(); std::exchange(_frame, frame) != frame)
        _lines.clear();
    _lines.push_back(line);
}

std::span<const DebugLines::Line> DebugLines::OfThisFrame() const {
    return std::span(_lines).first(_frame == The<Time>().Frame() ? _lines.size() : 0);
}

Bounds DebugLineRenderer::WorldBounds() const {
    Bounds bounds;
    for (const DebugLines::Line& line : The<DebugLines>().OfThisFrame()) {
        bounds.Include(line.from);
        bounds.Include(line.to);
    }
    return bounds;
}

void DebugLineRenderer::Draw(DrawList& list, const DrawList::State& state, const Camera& camera) const {
    const Vec3 eye = camera.Owner().Position();
    const Vec3 forward = camera.Owner().Forward();
    for (const auto& [from, to, color] : The<DebugLines>().OfThisFrame()) {
        const Vec3 across = glm::cross(to - from, camera.orthographic ? forward : from - eye);
        // A line of no length, or one seen end on, has no sideways direction to normalize.
        if (glm::length(across) == 0)
            continue;
        // The view's height at the point's depth, divided by its pixels: a half height of 5 over
        // 1000 pixels gives 0.01. Both sides together make the line two pixels wide.
        const auto onePixelAside = [&](Vec3 point) {
            return glm::normalize(across) *
                   (2 * camera.HalfHeightAt(glm::dot(point - eye, forward)) / camera.PixelSize().y);
        };
        const Vec3 atFrom = onePixelAside(from);
        const Vec3 atTo = onePixelAside(to);
        AddQuad(list, state, {from - atFrom, from + atFrom, to + atTo, to - atTo}, {}, color);
    }
}

}  // namespace engine
