#pragma once

#include "engine/scene/Scene.h"
#include "merge/GameManager.h"
#include "merge/orders/MergeOrdersView.h"

/// What a player of the shipped merge game sees, and the moves that a sensible one makes.
namespace support::player {

using merge::Cell;
using merge::MergeGrid;

inline std::string NameOf(Cell cell) {
    return fmt::format("Cell_{}_{}", cell.col, cell.row);
}

/// A merge, or a tap on a producer when both cells are the same.
struct Move {
    Cell from;
    Cell to;
};

/// Works toward the highest item that the order lacks, and merges anything when the board is full.
inline std::optional<Move> ChooseMove(const MergeGrid& grid, const merge::MergeGameConfig& config,
                                      const merge::MergeOrderDefinition& order) {
    constexpr int ChainLength = 6;
    int goal = 0;
    for (const int type : order.materials)
        if (merge::MergeOrderEvaluation::CountIndex(grid, type - 1) == 0)
            goal = std::max(goal, type - 1);
    const int first = goal - goal % ChainLength;

    std::optional<Move> produce, anyMerge;
    for (int key = 0; key < grid.CellCount(); ++key) {
        const Cell from = merge::CellOfKey(key, grid.Columns());
        const int index = grid.GetCell(from);
        if (grid.CanProduce(from) && config.GetProducibleTypes(index).front() == first + 1)
            produce = Move{from, from};
        for (int other = 0; other < grid.CellCount(); ++other) {
            const Cell to = merge::CellOfKey(other, grid.Columns());
            if (!grid.CanMerge(from, to))
                continue;
            anyMerge = Move{from, to};
            if (index >= first && index < goal)
                return anyMerge;
        }
    }
    return produce ? produce : anyMerge;
}

inline bool IsShown(std::string_view path) {
    return static_cast<bool>(engine::The<engine::Scene>().Find(path));
}

}  // namespace support::player
