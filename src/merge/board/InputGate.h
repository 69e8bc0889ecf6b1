#pragma once

#include "merge/model/MergeGrid.h"

namespace merge {

/// Narrows what the player may do on the board. The board asks `The<InputGate>()` only while it is locked.
class InputGate {
public:
    enum class AllowMode { Any, MergePair, SingleCell };

    void SetLocked(bool locked) { Locked = locked; }
    void ClearAllowed() { _mode = AllowMode::Any; }
    void SetAllowedMergePair(Cell a, Cell b);
    void SetAllowedSingleCell(Cell cell);

    bool IsCellAllowed(Cell cell) const;
    /// In either direction, and only for the allowed pair.
    bool IsAllowedMergeBetween(Cell source, Cell dest) const;
    bool IsAllowedProducerClickAt(Cell cell) const { return _mode != AllowMode::MergePair && IsCellAllowed(cell); }

    bool RefusesCell(Cell cell) const { return Locked && !IsCellAllowed(cell); }
    bool RefusesPair(Cell source, Cell dest) const { return Locked && !IsAllowedMergeBetween(source, dest); }
    bool RefusesTap(Cell cell) const { return Locked && !IsAllowedProducerClickAt(cell); }

    bool Locked = false;

private:
    AllowMode _mode = AllowMode::Any;
    int _ac = 0, _ar = 0, _bc = 0, _br = 0;
    int _sc = 0, _sr = 0;
};

}  // namespace merge
