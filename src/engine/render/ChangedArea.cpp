#include "engine/render/ChangedArea.h"

namespace engine {
namespace {

/// Where a triangle's pixels lie, or nothing when a corner lies behind the eye, where it has no place on the screen.
/// Nor can it be told for a shadow: its shader drops the corners along the light of its material, which may have
/// turned since the frame before, while the corners stayed.
std::optional<Rect> Cover(std::span<const DrawList::Vertex> vertices, const std::uint32_t* corners,
                          const DrawList::State& state, const Mat4& worldToClip, Vec2 screen) {
    if (state.shadow)
        return std::nullopt;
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

Rect Union(const Rect& a, const Rect& b) {
    return Rect::Between(glm::min(a.Min(), b.Min()), glm::max(a.Max(), b.Max()));
}

float AreaOf(const Rect& rect) {
    return rect.width * rect.height;
}

bool Touch(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

bool SameSetUp(const DrawList::Pass& a, const DrawList::Pass& b) {
    return a.worldToClip == b.worldToClip && a.target == b.target && a.clear == b.clear && a.overlay == b.overlay;
}

}  // namespace

// The greedy search for the fewest removals and additions that turn one sequence into the other, diagonal by diagonal,
// as it is known from the comparison of texts.
template <class Same, class Edit>
bool ChangedArea::Differences(Span before, Span now, const Same& same, const Edit& edit) {
    const int n = static_cast<int>(before.Size());
    const int m = static_cast<int>(now.Size());
    const int width = 2 * MostDifferences + 1;
    _furthest.assign(static_cast<std::size_t>(width) * (MostDifferences + 1), 0);
    _reach.assign(static_cast<std::size_t>(width) + 2, 0);
    const auto at = [&](int k) -> int& { return _reach[static_cast<std::size_t>(k + MostDifferences + 1)]; };
    for (int d = 0; d <= MostDifferences; ++d) {
        std::ranges::copy(_reach.begin() + 1, _reach.end() - 1,
                          _furthest.begin() + static_cast<std::ptrdiff_t>(d) * width);
        for (int k = -d; k <= d; k += 2) {
            int x = k == -d || (k != d && at(k - 1) < at(k + 1)) ? at(k + 1) : at(k - 1) + 1;
            int y = x - k;
            while (x < n && y < m && same(_before[before.begin + x], _now[now.begin + y]))
                ++x, ++y;
            at(k) = x;
            if (x < n || y < m)
                continue;
            // Back from the end, one step a difference.
            for (int step = d; step > 0; --step) {
                const int* last = _furthest.data() + static_cast<std::ptrdiff_t>(step) * width + MostDifferences;
                const int diagonal = x - y;
                const bool down = diagonal == -step || (diagonal != step && last[diagonal - 1] < last[diagonal + 1]);
                const int from = down ? diagonal + 1 : diagonal - 1;
                const int fromX = last[from];
                const int fromY = fromX - from;
                if (down)
                    edit(true, now.begin + fromY);
                else
                    edit(false, before.begin + fromX);
                x = fromX;
                y = fromY;
            }
            return true;
        }
    }
    return false;
}

void ChangedArea::List(const DrawList& list, const DrawList::Pass& pass, std::vector<Triangle>& triangles) {
    triangles.clear();
    for (const DrawList::Batch& batch : list.Batches().subspan(pass.firstBatch, pass.batchCount))
        for (std::size_t i = 0; i + 3 <= batch.indexCount; i += 3)
            triangles.push_back({&batch.state, list.Indices().data() + batch.firstIndex + i});
}

std::optional<std::span<const Rect>> ChangedArea::Between(const DrawList& before, const DrawList& now, Vec2 screen,
                                                          Seen seen) {
    const std::span<const DrawList::Pass> passes = now.Passes();
    if (!std::ranges::equal(before.Passes(), passes, SameSetUp))
        return std::nullopt;
    // What a camera draws into a texture may show anywhere, and is drawn again each frame anyway.
    if (std::ranges::any_of(passes, [](const DrawList::Pass& pass) { return pass.target != nullptr; }))
        return std::nullopt;

    _parts.clear();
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
                Add(*cover);
            return cover.has_value();
        };

        std::size_t first = 0;
        while (first < _before.size() && first < _now.size() && same(_before[first], _now[first]))
            ++first;
        std::size_t endBefore = _before.size();
        std::size_t endNow = _now.size();
        while (endBefore > first && endNow > first && same(_before[endBefore - 1], _now[endNow - 1]))
            --endBefore, --endNow;
        const Span removed{first, endBefore};
        const Span added{first, endNow};
        // Something that moves in the order, as a dragged picture does, leaves a few triangles out of place; an
        // animation changes a few in place. Either way, the others keep what they cover.
        bool covered = true;
        const bool few = Differences(removed, added, same, [&](bool isAdded, std::size_t i) {
            covered = covered && (isAdded ? add(now, _now[i]) : add(before, _before[i]));
        });
        if (!few && removed.Size() == added.Size()) {
            for (std::size_t i = 0; i < added.Size(); ++i)
                if (!same(_before[removed.begin + i], _now[added.begin + i]))
                    covered = covered && add(before, _before[removed.begin + i]) && add(now, _now[added.begin + i]);
        } else if (!few) {
            for (std::size_t i = removed.begin; i < removed.end; ++i)
                covered = covered && add(before, _before[i]);
            for (std::size_t i = added.begin; i < added.end; ++i)
                covered = covered && add(now, _now[i]);
        }
        if (!covered)
            return std::nullopt;
        // A texture that changed, or a material, which does not tell when it changes, may change what it covers.
        for (const Triangle& triangle : _now)
            if (!seen(*triangle.state) && !add(now, triangle))
                return std::nullopt;
    }
    std::erase_if(_parts, [&](Rect& part) {
        part = Rect::Between(glm::max(part.Min(), Vec2(0)), glm::min(part.Max(), screen));
        return !(part.width > 0 && part.height > 0);
    });
    return std::span<const Rect>(_parts);
}

void ChangedArea::Add(const Rect& cover) {
    if (!(cover.width >= 0 && cover.height >= 0))
        return;  // clipped away
    // A pixel to spare on each side, for filtering and rounding.
    Rect part = Rect::Between(glm::floor(cover.Min()) - 1.0f, glm::ceil(cover.Max()) + 1.0f);
    for (auto other = _parts.begin(); other != _parts.end();) {
        if (Touch(part, *other)) {
            part = Union(part, *other);
            other = _parts.erase(other);
            other = _parts.begin();  // the larger part may touch one that it missed
        } else {
            ++other;
        }
    }
    _parts.push_back(part);
    if (_parts.size() <= MostParts)
        return;
    // Too many parts cost more in drawing the list again than they spare: the two that grow least together join.
    std::pair<std::size_t, std::size_t> closest;
    float least = INFINITY;
    for (std::size_t a = 0; a < _parts.size(); ++a) {
        for (std::size_t b = a + 1; b < _parts.size(); ++b) {
            const float growth = AreaOf(Union(_parts[a], _parts[b])) - AreaOf(_parts[a]) - AreaOf(_parts[b]);
            if (growth < least)
                closest = {a, b}, least = growth;
        }
    }
    const Rect joined = Union(_parts[closest.first], _parts[closest.second]);
    _parts.erase(_parts.begin() + static_cast<std::ptrdiff_t>(closest.second));
    _parts.erase(_parts.begin() + static_cast<std::ptrdiff_t>(closest.first));
    Add(joined);
}

}  // namespace engine
