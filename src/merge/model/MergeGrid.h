#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "merge/model/MergeGameConfig.h"

namespace merge {

struct MergeOrderDefinition;

/// A place on the board. Column 0 is the left edge and row 0 the top.
struct Cell {
    int col = 0;
    int row = 0;

    bool operator==(const Cell&) const = default;
};

/// A cell's single number, counted row by row.
constexpr int CellKey(Cell cell, int columns) {
    return cell.col + cell.row * columns;
}

constexpr Cell CellOfKey(int key, int columns) {
    return {key % columns, key / columns};
}

enum class MergeGridOperationType { Unknown, FillRandom, SetCell, MoveToEmpty, Merge, Swap, Produce, OrderSubmit };

/// One change of the board.
struct MergeGridOperation {
    MergeGridOperationType Type = MergeGridOperationType::Unknown;
    std::optional<Cell> Source;
    std::optional<Cell> Dest;
    /// The material *index* that was placed, or -1.
    int MaterialTypeOrEmpty = -1;

    bool operator==(const MergeGridOperation&) const = default;
};

/// The merge board and its rules. A `Try` operation either succeeds and raises its events, or changes nothing.
class MergeGrid {
public:
    static constexpr int Empty = -1;
    static constexpr std::array OrthoNeighborCol{1, -1, 0, 0};
    static constexpr std::array OrthoNeighborRow{0, 0, 1, -1};

    /// What a producer's tap has drawn.
    struct Production {
        Cell dest;
        int index = Empty;
    };

    /// The board means nothing until `FillRandom`. Without a seed the clock gives one.
    explicit MergeGrid(std::shared_ptr<const MergeGameConfig> config, std::optional<int> seed = {});

    int Columns() const { return _config->columns; }
    int Rows() const { return _config->rows; }
    int CellCount() const { return Columns() * Rows(); }
    int MaterialTypeCount() const { return _config->MaterialTypeCount(); }

    bool InBounds(Cell cell) const;
    /// The material index, or `Empty`. The cell must be on the board.
    int GetCell(Cell cell) const { return _cells.at(Key(cell)); }
    bool IsCellLocked(Cell cell) const { return InBounds(cell) && _locked[Key(cell)]; }
    bool IsCellBox(Cell cell) const { return InBounds(cell) && _box[Key(cell)]; }
    bool BlocksMaterialDrag(Cell cell) const { return IsCellLocked(cell) || IsCellBox(cell); }
    bool CanProduce(Cell cell) const;
    /// Whether `TryMerge` would succeed.
    bool CanMerge(Cell source, Cell dest) const { return MergeResult(source, dest).has_value(); }

    /// Lays out the configured placements. Despite its name it draws nothing.
    void FillRandom();
    /// Draws a free cell and a material, but leaves the board as it is until `ApplyProduce`.
    std::optional<Production> TryBeginProduce(Cell producer);
    void ApplyProduce(Cell dest, int index);
    bool TryMoveToEmpty(Cell source, Cell dest);
    /// Frees a locked destination and opens the boxes beside it.
    bool TryMerge(Cell source, Cell dest);
    /// Raises no event.
    bool TrySwapCore(Cell source, Cell dest);
    bool TrySwapSilent(Cell source, Cell dest) { return TrySwapCore(source, dest); }
    bool TrySwap(Cell source, Cell dest);
    /// Checks no rule. The cell must be on the board.
    void SetCell(Cell cell, int value);
    void RaiseGridChanged() const { Raise({}); }

    /// A cell of its own for each entry of the order, in the order's sequence. Locked and boxed items count too.
    std::optional<std::vector<Cell>> TryPlanConsumeForOrder(const MergeOrderDefinition& order) const;
    /// Empties the cells, which keep their locks and boxes.
    bool TryConsumePlannedCells(std::span<const Cell> cells);
    bool TryConsumePlannedCells(Cell a, Cell b) { return TryConsumePlannedCells(std::array{a, b}); }
    bool TryConsumeForOrder(const MergeOrderDefinition& order);

    /// These three come in this order, when the board is already in its new state.
    engine::Event<> GridChanged;
    engine::Event<const MergeGridOperation&> GridChangedWithOp;
    engine::Event<Cell> AfterMerge;

private:
    int Key(Cell cell) const { return CellKey(cell, Columns()); }
    bool AreTwoCells(Cell a, Cell b) const { return InBounds(a) && InBounds(b) && a != b; }
    /// What the cell's item can produce; nothing for one that is no producer or sits in a box.
    std::span<const int> ProductsAt(Cell cell) const;
    std::optional<int> MergeResult(Cell source, Cell dest) const;
    std::optional<Cell> TryFindFirstCellOfIndexNotUsed(int index, const std::vector<bool>& used) const;
    void PromoteSurroundingBoxesToLocked(Cell centre);
    void Raise(const MergeGridOperation& operation) const;

    std::shared_ptr<const MergeGameConfig> _config;
    std::vector<int> _cells;
    std::vector<bool> _locked;
    std::vector<bool> _box;
    engine::Random _rng;
};

}  // namespace merge
