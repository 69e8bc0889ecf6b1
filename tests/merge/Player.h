#pragma once

#include <functional>

#include "engine/scene/Scene.h"
#include "merge/GameManager.h"
#include "merge/orders/MergeOrdersView.h"
#include "support/Driver.h"

/// Plays the shipped merge game by pointer events, looking at the model only to choose its moves.
namespace player {

using namespace std::chrono_literals;
using merge::Cell;
using merge::MergeGrid;
namespace driver = support::driver;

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

/// Plays until the accomplish button shows.
inline void FillOrder(int slot) {
    const merge::GameManager& game = *merge::GameManager::Instance();
    for (int moves = 0; !IsShown("BtnAccomplish"); ++moves) {
        const std::optional<Move> move = ChooseMove(*game.Grid(), *game.config, game.ordersView->GetOrderDef(slot));
        if (!move || moves > 300)
            throw engine::Error("The player is stuck");
        if (move->from == move->to)
            driver::Tap(NameOf(move->from));
        else
            driver::Drag(NameOf(move->from), NameOf(move->to));
        driver::Run(0.6s);
    }
}

/// From the open form to the last bite. `reached` is told the name of each stage.
inline void PlayThrough(const std::function<void(const std::string&)>& reached) {
    driver::Run(0.3s);
    reached("start");
    driver::Drag("Cell_2_4", "Cell_3_4");
    driver::Run(1s);
    reached("producer");
    driver::Tap("Cell_4_4");
    driver::Run(1s);
    reached("order");
    driver::Tap("OrderRow");
    FillOrder(0);
    reached("serve");
    driver::Tap("BtnAccomplish");
    driver::Run(3s);
    reached("dessert");
    driver::Tap("Cell_3_6");
    driver::Run(0.6s);
    FillOrder(1);
    reached("cake");
    driver::Tap("BtnAccomplish");
    driver::Run(6s);
    reached("table");
    for (int bite = 1; bite <= 4; ++bite) {
        driver::Tap("EatTarget");
        driver::Run(1.5s);
        reached(fmt::format("bite{}", bite));
    }
}

}  // namespace player
