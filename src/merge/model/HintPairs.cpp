/*
 * Chooses the pairs for the idle hint by greedy matching. Pairs from the previous list are tried
 * first, then the remaining cells material by material, and each accepted pair marks its two cells
 * as taken so that no cell appears twice.
 */
#include "merge/model/HintPairs.h"

#include <algorithm>

namespace merge {
namespace {

/// The cells outside boxes, by material, in the order in which each material is first met.
std::vector<std::vector<Cell>> GroupByMaterial(const MergeGrid& grid) {
    std::vector<std::vector<Cell>> groups;
    for (int key = 0; key < grid.CellCount(); ++key) {
        const Cell cell = CellOfKey(key, grid.Columns());
        if (grid.GetCell(cell) == MergeGrid::Empty || grid.IsCellBox(cell))
            continue;
        // Looking at each[0] is allowed because a new group receives its first cell in the same
        // statement that creates it.
        const auto group = std::ranges::find(groups, grid.GetCell(cell),
                                             [&](const std::vector<Cell>& each) { return grid.GetCell(each[0]); });
        (group == groups.end() ? groups.emplace_back() : *group).push_back(cell);
    }
    return groups;
}

}  // namespace

bool IsSamePair(const HintPair& first, const HintPair& second) {
    return first == second || (first.A() == second.B() && first.B() == second.A());
}

int FindPairIndex(std::span<const HintPair> pairs, const HintPair& pair) {
    const auto found = std::ranges::find_if(pairs, [&](const HintPair& each) { return IsSamePair(each, pair); });
    return found == pairs.end() ? -1 : static_cast<int>(found - pairs.begin());
}

bool IsGridCellUnlockedForMergeHint(const MergeGrid& grid, Cell cell) {
    return grid.InBounds(cell) && !grid.BlocksMaterialDrag(cell);
}

// One draggable cell is enough, as it can be dropped on a locked partner. Two cells that both
// block dragging make no hint, and a box rules the pair out.
bool IsValidIdleMergeHintPair(const MergeGrid& grid, Cell a, Cell b) {
    return !grid.IsCellBox(a) && !grid.IsCellBox(b) &&
           (IsGridCellUnlockedForMergeHint(grid, a) || IsGridCellUnlockedForMergeHint(grid, b));
}

std::vector<HintPair> FindMergeablePairs(const MergeGrid& grid, const MergeGameConfig& config,
                                         std::span<const HintPair> previous) {
    std::vector<HintPair> pairs;
    std::vector<bool> taken(grid.CellCount());
    // The bounds are tested before the key is used, since a previous pair may name cells that this
    // grid does not have.
    const auto isFree = [&](Cell cell) { return grid.InBounds(cell) && !taken[CellKey(cell, grid.Columns())]; };
    // Marks the cells only on success, so a cell that fails with one partner stays available to
    // others.
    const auto tryTake = [&](Cell a, Cell b) {
        if (!isFree(a) || !isFree(b) || !IsValidIdleMergeHintPair(grid, a, b) ||
            !config.TryGetMergeResult(grid.GetCell(a), grid.GetCell(b)))
            return false;
        taken[CellKey(a, grid.Columns())] = taken[CellKey(b, grid.Columns())] = true;
        pairs.push_back({a.col, a.row, b.col, b.row});
        return true;
    };

    for (const HintPair& pair : previous)
        tryTake(pair.A(), pair.B());
    for (const std::vector<Cell>& group : GroupByMaterial(grid)) {
        // With five draggable, mergeable cells and no previous pairs, this gives the first with
        // the second and the third with the fourth, and leaves the fifth alone.
        for (std::size_t first = 0; first < group.size(); ++first) {
            std::size_t partner = first + 1;
            while (partner < group.size() && !tryTake(group[first], group[partner]))
                ++partner;
            if (partner < group.size())
                first = partner;
        }
    }
    return pairs;
}

}  // namespace merge
