#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

/// Finds the part of the screen where a frame differs from the one shown before it, so that a small animation costs
/// the pixels it touches rather than the whole screen.
class ChangedArea {
public:
    /// Whether triangles of the state are sure to give the same pixels as when they were last drawn.
    using Seen = bool (*)(const DrawList::State&);

    /// The parts of the screen, in its pixels and whole numbers of them, in which drawing `now` may give other
    /// colours than drawing `before` gave: a few that do not touch, none when nothing has changed, and nothing when
    /// that cannot be told short of drawing all of the screen. Good until the next call.
    std::optional<std::span<const Rect>> Between(const DrawList& before, const DrawList& now, Vec2 screen, Seen seen);

private:
    struct Triangle {
        const DrawList::State* state;
        const std::uint32_t* corners;
    };

    struct Span {
        std::size_t begin = 0;
        std::size_t end = 0;

        std::size_t Size() const { return end - begin; }
    };

    /// Each part costs the list's triangles once more, if not their pixels.
    static constexpr std::size_t MostParts = 4;
    /// Beyond this many, comparing triangle by triangle costs more than drawing them.
    static constexpr int MostDifferences = 96;

    void Add(const Rect& cover);
    static void List(const DrawList& list, const DrawList::Pass& pass, std::vector<Triangle>& triangles);
    /// Calls `edit(added, index)` for each triangle that is not in both, when there are few such triangles.
    template <class Same, class Edit>
    bool Differences(Span before, Span now, const Same& same, const Edit& edit);

    std::vector<Triangle> _before;
    std::vector<Triangle> _now;
    std::vector<Rect> _parts;
    std::vector<int> _reach;     ///< how far along each diagonal the search has come
    std::vector<int> _furthest;  ///< that, before each count of differences
};

}  // namespace engine
