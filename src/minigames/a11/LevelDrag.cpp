/*
 * Turns a pointer drag into a slide of one cell along the line to a single diagonal neighbour.
 * BeginDrag notes the starting points, Drag locks a neighbour once the pointer has gone far
 * enough, and EndDrag either removes the pair or sends the cell back. draggingCell ties the three
 * together, so moves and releases of another cell are ignored.
 */
#include "engine/ui/ScreenSpace.h"
#include "minigames/a11/Level.h"

namespace minigames {

using namespace engine;

void Level::BeginDrag(UIA11GridCell& cell, const PointerEvent& event) {
    if (!AcceptsDrags() || std::ranges::count(cells, CellRef(cell)) == 0)
        return;
    if (draggingCell)  // a second finger takes over
        SnapBack(*draggingCell);
    ClearDrag();
    draggingCell = cell;
    dragProgress = 0;
    // The home is adopted before the tween is killed. In the other order a cell caught halfway
    // would count as resting and take that spot as its home.
    cell.AdoptPosition();
    cell.KillMoveTween();
    // The last sibling is drawn over the others; RestoreNormalSiblingOrder undoes this later.
    cell.Owner().MoveLast();
    dragStartPosition = cell.HomePosition;
    pressLocalPoint = ScreenToLocal(*boardRect, event.pressPosition, event.PressCamera()).value_or(Vec2());
}

void Level::Drag(UIA11GridCell& cell, const PointerEvent& event) {
    if (!AcceptsDrags() || draggingCell != &cell)
        return;
    const Vec2 pointer = ScreenToLocal(*boardRect, event.position, event.PressCamera()).value_or(pressLocalPoint);
    const Vec2 delta = pointer - pressLocalPoint;
    // Once found, the neighbour stays locked for the rest of the drag. If none lies in the drag's
    // direction, the next event tries again.
    if (!lockedNeighbor && glm::length(delta) >= dragStartThreshold)
        lockedNeighbor = FindBestNeighbor(cell, delta);

    Vec2 position = dragStartPosition;
    if (lockedNeighbor) {
        // Only the part of the drag along the line counts. With direction (0.6, 0.8) and distance
        // 100, a drag of (60, 30) gives 36 + 24 = 60. Dragging backwards gives 0, and the cell
        // cannot pass its neighbour.
        dragProgress = Clamp(glm::dot(delta, lockedNeighbor->Direction), 0.0f, lockedNeighbor->Distance);
        position += lockedNeighbor->Direction * dragProgress;
    }
    cell.Owner().SetAnchoredPosition(position);
}

std::optional<Level::DragNeighbor> Level::FindBestNeighbor(const UIA11GridCell& cell, Vec2 delta) const {
    // A drag of no length has no direction and could not be normalized below.
    if (glm::dot(delta, delta) <= Epsilon)
        return std::nullopt;
    std::optional<DragNeighbor> best;
    float bestScore = 0.5f;  // within 60 degrees of the drag
    for (const CellRef other : cells) {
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
    if (isPaused || draggingCell != &cell)
        return;
    // Copied first, because ClearDrag resets the original.
    const std::optional<DragNeighbor> neighbor = lockedNeighbor;
    ClearDrag();
    if (isEnded)
        return;
    // At a distance of 100 and a ratio of 0.5, a progress of 50 is enough.
    const bool arrived = neighbor && neighbor->Cell && dragProgress >= neighbor->Distance * dropCompleteRatio;
    if (arrived && MakeTen(cell, *neighbor->Cell))
        DestroyMatchedCells(cell, *neighbor->Cell);
    else
        SnapBack(cell);
}

void Level::ClearDrag() {
    draggingCell = nullptr;
    lockedNeighbor.reset();
}

void Level::SnapBack(UIA11GridCell& cell) {
    // The callback may run after the tween, so it tests that the board is still there.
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
