#include "engine/ui/ScreenSpace.h"
#include "minigames/a11/Level.h"

namespace minigames {

using namespace engine;

void Level::BeginDrag(UIA11GridCell& cell, const PointerEvent& event) {
    if (!AcceptsDrags() || std::ranges::count(_cells, CellRef(cell)) == 0)
        return;
    if (_draggingCell)  // a second finger takes over
        SnapBack(*_draggingCell);
    ClearDrag();
    _draggingCell = cell;
    _dragProgress = 0;
    cell.AdoptPosition();
    cell.KillMoveTween();
    cell.Owner().MoveLast();
    _dragStartPosition = cell.HomePosition;
    _pressLocalPoint = ScreenToLocal(*_boardRect, event.pressPosition, event.PressCamera()).value_or(Vec2());
}

void Level::Drag(UIA11GridCell& cell, const PointerEvent& event) {
    if (!AcceptsDrags() || _draggingCell != &cell)
        return;
    const Vec2 pointer = ScreenToLocal(*_boardRect, event.position, event.PressCamera()).value_or(_pressLocalPoint);
    const Vec2 delta = pointer - _pressLocalPoint;
    if (!_lockedNeighbor && glm::length(delta) >= dragStartThreshold)
        _lockedNeighbor = FindBestNeighbor(cell, delta);

    Vec2 position = _dragStartPosition;
    if (_lockedNeighbor) {
        _dragProgress = Clamp(glm::dot(delta, _lockedNeighbor->Direction), 0.0f, _lockedNeighbor->Distance);
        position += _lockedNeighbor->Direction * _dragProgress;
    }
    cell.Owner().SetAnchoredPosition(position);
}

std::optional<Level::DragNeighbor> Level::FindBestNeighbor(const UIA11GridCell& cell, Vec2 delta) const {
    if (glm::dot(delta, delta) <= Epsilon)
        return std::nullopt;
    std::optional<DragNeighbor> best;
    float bestScore = 0.5f;  // within 60 degrees of the drag
    for (const CellRef other : _cells) {
        if (!other || other == &cell || !AreNeighbors(cell.HomePosition, other->HomePosition))
            continue;
        const Vec2 way = other->HomePosition - cell.HomePosition;
        const float distance = glm::length(way);
        if (distance <= Epsilon)
            continue;
        if (const float score = glm::dot(glm::normalize(delta), way / distance); score > bestScore) {
            bestScore = score;
            best = {other, way / distance, distance};
        }
    }
    return best;
}

void Level::EndDrag(UIA11GridCell& cell, const PointerEvent&) {
    if (_isPaused || _draggingCell != &cell)
        return;
    const std::optional<DragNeighbor> neighbor = _lockedNeighbor;
    ClearDrag();
    if (_isEnded)
        return;
    const bool arrived = neighbor && neighbor->Cell && _dragProgress >= neighbor->Distance * dropCompleteRatio;
    if (arrived && MakeTen(cell, *neighbor->Cell))
        DestroyMatchedCells(cell, *neighbor->Cell);
    else
        SnapBack(cell);
}

void Level::ClearDrag() {
    _draggingCell = nullptr;
    _lockedNeighbor.reset();
}

void Level::SnapBack(UIA11GridCell& cell) {
    const auto restoreOrder = [board = Ref(this)] {
        if (board)
            board->RestoreNormalSiblingOrder();
    };
    if (!SendHome(cell, snapBackDuration, restoreOrder))
        restoreOrder();
}

bool Level::SendHome(UIA11GridCell& cell, float duration, Tween::Callback onArrival) const {
    if (useTween && duration > 0) {
        cell.TweenToHome(duration, std::move(onArrival));
        return true;
    }
    cell.KillMoveTween();
    cell.Owner().SetAnchoredPosition(cell.HomePosition);
    return false;
}

}  // namespace minigames
