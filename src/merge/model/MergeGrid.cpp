/*
 * Keeps the state of the board, with a material index, a lock and a box mark for each cell, and
 * changes it by moves, merges, swaps, production and orders. The Try methods check first and
 * return false or an empty optional without touching the cells. Successful changes end in Raise,
 * apart from TrySwapCore, which leaves that to its caller. Production and orders come in two
 * steps, a choice that leaves the cells alone and a separate call that applies it.
 */
#include "merge/model/MergeGrid.h"

#include <algorithm>

#include "merge/model/MergeOrder.h"

namespace merge {

using enum MergeGridOperationType;

// A null config is replaced by a default one. The three vectors get their size only here, so the
// board's size must not change afterwards.
MergeGrid::MergeGrid(std::shared_ptr<const MergeGameConfig> config, std::optional<int> seed)
    : _config(config ? std::move(config) : std::make_shared<MergeGameConfig>()),
      _cells(CellCount()),
      _locked(CellCount()),
      _box(CellCount()) {
    if (seed)
        _rng.Seed(*seed);
}

bool MergeGrid::InBounds(Cell cell) const {
    return cell.col >= 0 && cell.col < Columns() && cell.row >= 0 && cell.row < Rows();
}

bool MergeGrid::CanProduce(Cell cell) const {
    return !ProductsAt(cell).empty() && std::ranges::find(_cells, Empty) != _cells.end();
}

void MergeGrid::FillRandom() {
    // Nothing is drawn at random here: each cell takes its placement from the config, and a cell
    // without one becomes empty and unlocked.
    for (int key = 0; key < CellCount(); ++key) {
        _cells[key] = _config->TryGetInitialPlacementAtIndex(key).value_or(Empty);
        _locked[key] = _config->IsPlacementLocked(key);
        _box[key] = _config->IsPlacementBox(key);
    }
    Raise({MergeGridOperationType::FillRandom});
}

std::optional<MergeGrid::Production> MergeGrid::TryBeginProduce(Cell producer) {
    const std::span<const int> products = ProductsAt(producer);
    if (products.empty())
        return std::nullopt;

    Cell dest;
    int freeCells = 0;
    // Picks a free cell with equal chances in a single pass. The first is taken for certain, the
    // second replaces it with a chance of 1/2 and the third with 1/3, so of three free cells each
    // ends up chosen with a chance of 1/3.
    for (int col = 0; col < Columns(); ++col)
        for (int row = 0; row < Rows(); ++row)
            if (GetCell({col, row}) == Empty && !IsCellBox({col, row}) && _rng.Range(0, ++freeCells) == 0)
                dest = {col, row};
    if (freeCells == 0)
        return std::nullopt;

    const int type = products[_rng.Range(0, static_cast<int>(products.size()))];
    if (type < 1 || type >= MaterialTypeCount())
        return std::nullopt;
    // Types count from 1 and cells store indices from 0. With 5 materials, types 1 to 4 become
    // indices 0 to 3, the range that ApplyProduce accepts.
    return Production{dest, type - 1};
}

// Expects a destination fresh from TryBeginProduce, with no change to the board in between,
// because it does not ask whether the cell is still empty.
void MergeGrid::ApplyProduce(Cell dest, int index) {
    if (!InBounds(dest) || IsCellBox(dest) || index < 0 || index > MaterialTypeCount() - 2)
        return;
    _cells[Key(dest)] = index;
    Raise({Produce, {}, dest, index});
}

bool MergeGrid::TryMoveToEmpty(Cell source, Cell dest) {
    if (!AreTwoCells(source, dest) || GetCell(source) == Empty || GetCell(dest) != Empty || BlocksMaterialDrag(source))
        return false;
    std::swap(_cells[Key(source)], _cells[Key(dest)]);
    // After the swap the moved item lies in dest, so its index is read from there.
    Raise({MoveToEmpty, source, dest, GetCell(dest)});
    return true;
}

bool MergeGrid::TryMerge(Cell source, Cell dest) {
    // The result is worked out before either cell changes, since it depends on both materials.
    const std::optional<int> result = MergeResult(source, dest);
    if (!result)
        return false;
    _cells[Key(source)] = Empty;
    _cells[Key(dest)] = *result;
    // Merging onto a locked cell frees it.
    _locked[Key(dest)] = false;
    // The boxes open before the event is raised, so listeners see the board as the merge leaves
    // it.
    PromoteSurroundingBoxesToLocked(dest);
    Raise({Merge, source, dest, *result});
    AfterMerge(dest);
    return true;
}

bool MergeGrid::TrySwapCore(Cell source, Cell dest) {
    // Both items move in a swap, so both must be draggable. In a merge only the source has to be.
    if (!AreTwoCells(source, dest) || BlocksMaterialDrag(source) || BlocksMaterialDrag(dest))
        return false;
    std::swap(_cells[Key(source)], _cells[Key(dest)]);
    return true;
}

bool MergeGrid::TrySwap(Cell source, Cell dest) {
    if (!TrySwapCore(source, dest))
        return false;
    Raise({Swap, source, dest});
    return true;
}

void MergeGrid::SetCell(Cell cell, int value) {
    // Replaces the material alone; the cell's lock and box marks stay as they are.
    _cells.at(Key(cell)) = value;
    Raise({MergeGridOperationType::SetCell, {}, cell, value});
}

std::optional<std::vector<Cell>> MergeGrid::TryPlanConsumeForOrder(const MergeOrderDefinition& order) const {
    std::vector<Cell> planned;
    // Marking used cells makes an order for two of the same material find two different cells.
    std::vector<bool> used(CellCount());
    for (const int index : MergeOrderDefinitionExt::GetMaterialIndices(order, _config.get())) {
        const std::optional<Cell> cell = index < 0 ? std::nullopt : TryFindFirstCellOfIndexNotUsed(index, used);
        // One missing material fails the whole plan, and nothing has been taken from the board by
        // then.
        if (!cell)
            return std::nullopt;
        planned.push_back(*cell);
        used[Key(*cell)] = true;
    }
    return planned.empty() ? std::nullopt : std::optional(std::move(planned));
}

bool MergeGrid::TryConsumePlannedCells(std::span<const Cell> cells) {
    // Every cell is checked before the first is emptied, so a refused call leaves the board whole.
    // The contents are not compared with the order again, so a plan should be used before the
    // board changes.
    if (cells.empty() || !std::ranges::all_of(cells, [this](Cell cell) { return InBounds(cell); }))
        return false;
    for (const Cell& cell : cells)
        _cells[Key(cell)] = Empty;
    Raise({OrderSubmit});
    return true;
}

bool MergeGrid::TryConsumeForOrder(const MergeOrderDefinition& order) {
    const auto planned = TryPlanConsumeForOrder(order);
    return planned && TryConsumePlannedCells(*planned);
}

std::span<const int> MergeGrid::ProductsAt(Cell cell) const {
    if (!InBounds(cell) || IsCellBox(cell) || !_config->HasFlag(GetCell(cell), MergeMaterialFlags::Producer))
        return {};
    return _config->GetProducibleTypes(GetCell(cell));
}

std::optional<int> MergeGrid::MergeResult(Cell source, Cell dest) const {
    if (!AreTwoCells(source, dest) || BlocksMaterialDrag(source) || IsCellBox(dest))
        return std::nullopt;
    return _config->TryGetMergeResult(GetCell(source), GetCell(dest));
}

std::optional<Cell> MergeGrid::TryFindFirstCellOfIndexNotUsed(int index, const std::vector<bool>& used) const {
    // Goes down each column before moving to the next, so a match at column 0, row 4 comes before
    // one at column 1, row 0.
    for (int col = 0; col < Columns(); ++col)
        for (int row = 0; row < Rows(); ++row)
            if (GetCell({col, row}) == index && !used[Key({col, row})])
                return Cell{col, row};
    return std::nullopt;
}

void MergeGrid::PromoteSurroundingBoxesToLocked(Cell centre) {
    for (std::size_t side = 0; side < OrthoNeighborCol.size(); ++side) {
        const Cell neighbour{centre.col + OrthoNeighborCol[side], centre.row + OrthoNeighborRow[side]};
        // Around a corner cell some neighbours lie off the board, so IsCellBox has to answer false
        // for those.
        if (!IsCellBox(neighbour))
            continue;
        _box[Key(neighbour)] = false;
        // A producer comes out of its box ready for use. Any other content comes out locked and is
        // freed by a merge onto it.
        _locked[Key(neighbour)] = !_config->HasFlag(GetCell(neighbour), MergeMaterialFlags::Producer);
    }
}

void MergeGrid::Raise(const MergeGridOperation& operation) const {
    // Listeners run in the middle of the calling method, so the cells and marks must be final
    // before Raise is called.
    GridChanged();
    GridChangedWithOp(operation);
}

}  // namespace merge
