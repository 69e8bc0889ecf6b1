/*
 * Holds one restriction at a time: each setter replaces the mode, and coordinates left from the
 * other mode are not read. Setting one does not lock the gate.
 */
#include "merge/board/InputGate.h"

#include "merge/model/HintPairs.h"

namespace merge {

void InputGate::SetAllowedMergePair(Cell a, Cell b) {
    _mode = AllowMode::MergePair;
    _ac = a.col;
    _ar = a.row;
    _bc = b.col;
    _br = b.row;
}

void InputGate::SetAllowedSingleCell(Cell cell) {
    _mode = AllowMode::SingleCell;
    _sc = cell.col;
    _sr = cell.row;
}

bool InputGate::IsCellAllowed(Cell cell) const {
    if (_mode == AllowMode::MergePair)
        return cell == Cell{_ac, _ar} || cell == Cell{_bc, _br};
    return _mode == AllowMode::Any || cell == Cell{_sc, _sr};
}

// False in mode Any as well, so a locked gate without an allowed pair refuses every merge.
bool InputGate::IsAllowedMergeBetween(Cell source, Cell dest) const {
    return _mode == AllowMode::MergePair &&
           IsSamePair({source.col, source.row, dest.col, dest.row}, {_ac, _ar, _bc, _br});
}

}  // namespace merge
