#pragma once

#include <span>
#include <vector>

#include "merge/model/MergeGrid.h"

/// Which pairs of items the board points out to an idle player.
namespace merge {

struct HintPair {
    Cell A() const { return {ac, ar}; }
    Cell B() const { return {bc, br}; }
    bool operator==(const HintPair&) const = default;

    int ac = 0, ar = 0, bc = 0, br = 0;
};

/// In either orientation.
bool IsSamePair(const HintPair& first, const HintPair& second);
/// -1 when the pair is not listed.
int FindPairIndex(std::span<const HintPair> pairs, const HintPair& pair);

bool IsGridCellUnlockedForMergeHint(const MergeGrid& grid, Cell cell);
/// Whether the player could drag one of the two cells onto the other.
bool IsValidIdleMergeHintPair(const MergeGrid& grid, Cell a, Cell b);

/// Disjoint pairs that can merge. Those of `previous` that still can come first, so that the hint does not jump about.
std::vector<HintPair> FindMergeablePairs(const MergeGrid& grid, const MergeGameConfig& config,
                                         std::span<const HintPair> previous);

}  // namespace merge
