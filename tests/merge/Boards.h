/*
 * Translates boards between text and the game's data, so that tests can write the state before and
 * after in one notation. `Lay` fills a configuration from which a grid is then built, and `RowsOf`
 * reads a grid back through `CellText`.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Strings.h"
#include "merge/model/MergeGrid.h"

/// Boards as text: a row is its cells' material types, "." for none, each followed by "L" if locked or "B" if boxed.
namespace boards {

using Rows = std::vector<std::string>;

// Rows must be equally wide, because the indices run on from row to row and the last row sets the
// column count. Only the first character gives the type, so types end at 9.
inline void Lay(merge::MergeGameConfig& config, const Rows& rows) {
    config.rows = static_cast<int>(rows.size());
    config.initialPlacements.clear();
    for (const std::string& row : rows) {
        const auto cells = engine::Split(row, " ");
        config.columns = static_cast<int>(cells.size());
        for (const std::string_view cell : cells)
            config.initialPlacements.push_back({static_cast<int>(config.initialPlacements.size()),
                                                cell[0] == '.' ? 0 : cell[0] - '0',
                                                cell.ends_with('L')   ? merge::LockState::Locked
                                                : cell.ends_with('B') ? merge::LockState::Box
                                                                      : merge::LockState::Unlocked});
    }
}

// The index counts from 0 and the text from 1, so index 0 prints "1" and a negative one prints
// ".".
inline std::string CellText(merge::Cell cell, int index, bool locked, bool boxed) {
    return (cell.col > 0 ? " " : "") + (index < 0 ? "." : std::to_string(index + 1)) + (locked ? "L" : "") +
           (boxed ? "B" : "");
}

inline Rows RowsOf(const merge::MergeGrid& grid) {
    Rows rows(grid.Rows());
    for (int key = 0; key < grid.CellCount(); ++key) {
        const merge::Cell cell = merge::CellOfKey(key, grid.Columns());
        rows[cell.row] += CellText(cell, grid.GetCell(cell), grid.IsCellLocked(cell), grid.IsCellBox(cell));
    }
    return rows;
}

}  // namespace boards
