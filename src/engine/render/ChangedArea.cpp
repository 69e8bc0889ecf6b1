#include "engine/render/ChangedArea.h"

namespace engine {
namespace {

/// Where a triangle's pixels lie, or nothing when a corner lies behind the eye, where it has no place on the screen.
std::optional<Rect> Cover(std::span<const DrawList::Vertex> vertices, const std::uint32_t* corners,
                          const DrawList::State& state, const Mat4& worldToClip, Vec2 screen) {
    Vec2 min(INFINITY);
    Vec2 max(-INFINITY);
    for (int i = 0; i < 3; ++i) {
        const Vec4 clip = worldToClip * Vec4(vertices[corners[i]].position, 1);
        if (!(clip.w > 1e-6f))
            return std::nullopt;
        const Vec2 pixel = (Vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
        min = glm::min(min, pixel);
        max = glm::max(max, pixel);
    }
    if (state.clip) {
        min = glm::max(min, state.clip->Min());
        max = glm::min(max, state.clip->Max());
    }
    return Rect::Between(min, max);
}

/// Grows `area` by the cover, with a pixel to spare on each side for filtering and rounding.
void Add(Rect& area, const Rect& cover) {
    if (!(cover.width >= 0 && cover.height >= 0))
        return;  // clipped away
    const Vec2 min = glm::floor(cover.Min()) - 1.0f;
    const Vec2 max = glm::ceil(cover.Max()) + 1.0f;
    area =
        area.width <= 0 ? Rect::Between(min, max) : Rect::Between(glm::min(area.Min(), min), glm::max(area.Max(), max));
}

bool SameSetUp(const DrawList::Pass& a, const DrawList::Pass& b) {
    return a.worldToClip == b.worldToClip && a.target == b.target && a.clear == b.clear && a.overlay == b.overlay;
}

}  // namespace

void ChangedArea::List(const DrawList& list, const DrawList::Pass& pass, std::vector<Triangle>& triangles) {
    triangles.clear();
    for (const DrawList::Batch& batch : list.Batches().subspan(pass.firstBatch, pass.batchCount))
        for (std::size_t i = 0; i + 3 <= batch.indexCount; i += 3)
            triangles.push_back({&batch.state, list.Indices().data() + batch.firstIndex + i});
}

std::optional<Rect> ChangedArea::Between(const DrawList& before, const DrawList& now, Vec2 screen, Seen seen) {
    const std::span<const DrawList::Pass> passes = now.Passes();
    if (!std::ranges::equal(before.Passes(), passes, SameSetUp))
        return std::nullopt;
    // What a camera draws into a texture may show anywhere, and is drawn again each frame anyway.
    if (std::ranges::any_of(passes, [](const DrawList::Pass& pass) { return pass.target != nullptr; }))
        return std::nullopt;

    Rect area;
    for (std::size_t p = 0; p < passes.size(); ++p) {
        const Mat4& worldToClip = passes[p].worldToClip;
        List(before, before.Passes()[p], _before);
        List(now, passes[p], _now);
        const auto same = [&](const Triangle& a, const Triangle& b) {
            const auto corner = [](const DrawList& list, const Triangle& triangle, int i) {
                return list.Vertices()[triangle.corners[i]];
            };
            return *a.state == *b.state && corner(before, a, 0) == corner(now, b, 0) &&
                   corner(before, a, 1) == corner(now, b, 1) && corner(before, a, 2) == corner(now, b, 2);
        };
        const auto add = [&](const DrawList& list, const Triangle& triangle) {
            const std::optional<Rect> cover =
                Cover(list.Vertices(), triangle.corners, *triangle.state, worldToClip, screen);
            if (cover)
                Add(area, *cover);
            return cover.has_value();
        };

        // An animation changes a few triangles in place and leaves those before and after it as they were.
        std::size_t first = 0;
        while (first < _before.size() && first < _now.size() && same(_before[first], _now[first]))
            ++first;
        std::size_t endBefore = _before.size();
        std::size_t endNow = _now.size();
        while (endBefore > first && endNow > first && same(_before[endBefore - 1], _now[endNow - 1]))
            --endBefore, --endNow;
        if (endBefore - first == endNow - first) {
            for (std::size_t i = first; i < endNow; ++i)
                if (!same(_before[i], _now[i]) && (!add(before, _before[i]) || !add(now, _now[i])))
                    return std::nullopt;
        } else {
            for (std::size_t i = first; i < endBefore; ++i)
                if (!add(before, _before[i]))
                    return std::nullopt;
            for (std::size_t i = first; i < endNow; ++i)
                if (!add(now, _now[i]))
                    return std::nullopt;
        }
        // A texture that changed, or a material, which does not tell when it changes, may change what it covers.
        for (const Triangle& triangle : _now)
            if (!seen(*triangle.state) && !add(now, triangle))
                return std::nullopt;
    }
    if (area.width <= 0)
        return Rect();
    const Vec2 min = glm::max(area.Min(), Vec2(0));
    const Vec2 max = glm::min(area.Max(), screen);
    return max.x > min.x && max.y > min.y ? Rect::Between(min, max) : Rect();
}

}  // namespace engine
