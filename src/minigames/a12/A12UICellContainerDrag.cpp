/*
 * Runs one drag from press to release. OnBeginDrag records the starting slot and grab offset,
 * OnDrag locks an axis and moves the cell up to the first blocker, and OnEndDrag puts it down,
 * merges it or starts a bounce back. The drag fields are shared by all of these and by the bounce
 * routine, so they stay set until ClearDragState resets them. Pausing or disabling cuts a drag or
 * bounce short through SettleDraggedCell.
 */
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/ScreenSpace.h"
#include "minigames/a12/A12UICellContainer.h"

namespace minigames {

using namespace engine;

bool A12UICellContainer::IsDragging(const PointerEvent& event) const {
    return AcceptsInput() && _dragTarget && event.pointer == _dragPointer;
}

std::optional<Vec2> A12UICellContainer::PointerPosition(const PointerEvent& event) const {
    return ScreenToLocal(Owner(), event.position, event.PressCamera() ? event.PressCamera() : event.hit.camera);
}

Ref<A12UICell> A12UICellContainer::CellAbove(Ref<Node> hit) const {
    // The pointer may hit a graphic deep inside a cell, so this climbs to the direct child of the
    // field. A hit on the field itself or outside it ends at null.
    while (hit && hit->Parent() != &Owner())
        hit = hit->Parent();
    return hit ? CellOf(*hit) : nullptr;
}

void A12UICellContainer::OnBeginDrag(const PointerEvent& event) {
    // A second finger would leave the first one's cell between two slots.
    if (!AcceptsInput() || (_dragTarget && event.pointer != _dragPointer))
        return;
    ClearDragState();
    _dragTarget = CellAbove(event.pressHit.node);
    if (!_dragTarget)
        return;
    Node& node = _dragTarget->Owner();
    _dragPointer = event.pointer;
    // The index is read before MoveLast, which brings the cell to the front, so that
    // SettleDraggedCell can put it back.
    _dragStartSiblingIndex = node.SiblingIndex();
    node.MoveLast();
    _dragStartAnchoredPosition = _lastPlaceableAnchoredPosition = node.AnchoredPosition();
    _dragStartGridPosition = _lastPlaceableGridPosition = SlotOf(*_dragTarget);
    if (const std::optional<Vec2> pointer = PointerPosition(event)) {
        _dragStartPointerLocalPosition = *pointer;
        // Keeps the grabbed point under the pointer, so the cell does not jump to centre itself
        // there.
        _dragPointerOffset = node.AnchoredPosition() - *pointer;
    }
}

void A12UICellContainer::OnDrag(const PointerEvent& event) {
    const std::optional<Vec2> pointer = PointerPosition(event);
    if (!IsDragging(event) || !pointer)
        return;
    // Until the pointer has travelled the threshold, the cell stays still. The larger component
    // then picks the axis, a tie going to horizontal, and the choice holds for the rest of the
    // drag.
    if (_dragAxis == DragAxis::None) {
        const Vec2 travel = glm::abs(*pointer - _dragStartPointerLocalPosition);
        if (std::max(travel.x, travel.y) < DragAxisLockThreshold)
            return;
        _dragAxis = travel.x >= travel.y ? DragAxis::Horizontal : DragAxis::Vertical;
    }
    const int axis = _dragAxis == DragAxis::Horizontal ? 0 : 1;
    const Vec2i gridSize = GetCellGridSize(*_dragTarget);
    Vec2 position = _dragStartAnchoredPosition;
    // Only the locked axis follows the pointer; the other keeps its value from the start of the
    // drag.
    position[axis] = ClampToContainer(*pointer + _dragPointerOffset, gridSize)[axis];

    const Path path = WalkPath(axis, LocalPositionToGrid(position, gridSize));
    const float limit = GridToLocalPosition(path.limit, gridSize)[axis];
    const bool backwards = path.limit[axis] < _dragStartGridPosition[axis];
    const bool limitIsBelow = backwards == (axis == 0);  // rows count downwards, against y
    // The limit is a lower bound going left or down and an upper bound going right or up. From row
    // 3 to row 1, backwards is true but the axis is 1, so min keeps y from rising above row 1.
    position[axis] = limitIsBelow ? std::max(position[axis], limit) : std::min(position[axis], limit);
    SetPosition(_dragTarget->Owner(), ClampToContainer(position, gridSize));

    const Slot slot = SlotOf(*_dragTarget);
    // The cell may be lying over a blocker here, which is what lets a release merge them. The last
    // free slot is remembered as the place to return to if they do not.
    _lastPlaceableGridPosition = CanPlaceCellAtGrid(*_dragTarget, slot) ? slot : path.lastFree;
    _lastPlaceableAnchoredPosition = GridToLocalPosition(_lastPlaceableGridPosition, gridSize);
}

A12UICellContainer::Path A12UICellContainer::WalkPath(int axis, Slot target) const {
    Path path{_dragStartGridPosition, _dragStartGridPosition};
    // Walks from the starting slot one step at a time, so a fast pointer cannot carry the cell
    // over a blocker. For single-slot cells going from column 0 to 3 with column 2 taken, limit is
    // 2 and lastFree is 1. The target is already clamped to the field, so the loop ends.
    while (path.limit[axis] != target[axis]) {
        path.limit[axis] += target[axis] > path.limit[axis] ? 1 : -1;
        if (!CanPlaceCellAtGrid(*_dragTarget, path.limit))
            break;
        path.lastFree = path.limit;
    }
    return path;
}

void A12UICellContainer::OnEndDrag(const PointerEvent& event) {
    if (!IsDragging(event))
        return;
    A12UICell& cell = *_dragTarget;
    const Slot slot = SlotOf(cell);
    if (const Ref<A12UICell> overlapped = FindOverlappedCell(cell, slot, GetCellGridSize(cell))) {
        // The drag state is kept for a bounce, since the routine still moves _dragTarget.
        if (!TryMerge(cell, *overlapped))
            _bounceBackCoroutine = StartRoutine(PlayBounceBack());
        return;
    }
    ApplyCellTransform(cell, slot);
    // Compared before ClearDragState zeroes the starting slot. A merge or a bounce returns
    // earlier, so neither counts as a step.
    const bool moved = slot != _dragStartGridPosition;
    ClearDragState();
    if (moved)
        StepUsed();
}

bool A12UICellContainer::TryMerge(A12UICell& dragged, A12UICell& overlapped) {
    const Ref<A12UICell> next = TryGetNextLevelCellPrefab(dragged.Level);
    if (overlapped.Level != dragged.Level || !next)
        return false;
    const Slot slot = SlotOf(overlapped);
    const Vec2i gridSize = GetCellGridSize(*next);
    // Checked separately because the placement test clamps the slot: a result 2 wide at column 3
    // of a field 4 wide would be tested at column 2. Here 3 <= 4 - 2 fails and the merge is
    // refused.
    const bool fits = slot.x <= Width - gridSize.x && slot.y <= Height - gridSize.y;
    if (!fits || !CanPlaceCellAtGridIgnoring(dragged, slot, gridSize, overlapped))
        return false;

    const Ref<A12UICell> merged = Clone(*next, Owner());
    ApplyCellTransform(*merged, slot);
    // The drag lets go of its cell before that cell is destroyed, and listeners are told last,
    // when the field is ready for input again.
    ClearDragState();
    Destroy(overlapped.Owner());
    Destroy(dragged.Owner());
    CellMerged(merged);
    return true;
}

Routine A12UICellContainer::PlayBounceBack() {
    _isInteractionLocked = true;
    const Vec2 from = _dragTarget->Owner().AnchoredPosition();
    const Vec2 rest = _lastPlaceableAnchoredPosition;
    // Aims past the resting place, in the direction of travel. Without the distance check,
    // normalizing a zero vector would give NaN positions.
    const Vec2 overshoot = Differ(from, rest) ? rest + glm::normalize(rest - from) * BounceBackOvershoot : rest;
    const float duration = std::max(BounceBackDuration, 0.001f);
    // Three quarters of the time go to the way out and one quarter to the return: 0.135 s and
    // 0.045 s at the default 0.18.
    co_await AnimateAnchoredPosition(from, overshoot, duration * 0.75f);
    co_await AnimateAnchoredPosition(overshoot, rest, duration * 0.25f);
    if (_dragTarget)
        ApplyCellTransform(*_dragTarget, _lastPlaceableGridPosition);
    ClearDragState();
}

Routine A12UICellContainer::AnimateAnchoredPosition(Vec2 from, Vec2 to, float duration) {
    for (float elapsed = 0; elapsed < duration && _dragTarget;) {
        // Unscaled time keeps the bounce running, and input from staying locked, while the game's
        // time scale is 0.
        elapsed += The<Time>().UnscaledDelta();
        SetPosition(_dragTarget->Owner(), Lerp(from, to, Eased(Ease::OutCubic, elapsed / duration)));
        co_await NextFrame();
    }
}

void A12UICellContainer::PauseInteraction() {
    // Only the call that starts the pause settles the cell; repeated calls change nothing.
    if (!std::exchange(_isPaused, true))
        SettleDraggedCell();
}

// The pause outlives the hiding: the controller would not count a merge made in the meantime. And a cell hidden
// halfway into a blocker would snap onto the blocker's slot when it is shown again.
void A12UICellContainer::OnDisable() {
    SettleDraggedCell();
}

void A12UICellContainer::SettleDraggedCell() {
    if (_dragTarget) {
        ApplyCellTransform(*_dragTarget, _lastPlaceableGridPosition);
        if (_dragStartSiblingIndex >= 0 && _dragStartSiblingIndex < Owner().ChildCount())
            _dragTarget->Owner().SetSiblingIndex(_dragStartSiblingIndex);
    }
    ClearDragState();
}

void A12UICellContainer::ClearDragState() {
    // Also stops a bounce in progress and releases its input lock. _isPaused is left alone, so
    // clearing a drag does not end a pause.
    _bounceBackCoroutine.Stop();
    _isInteractionLocked = false;
    _dragTarget = nullptr;
    _dragPointerOffset = _dragStartPointerLocalPosition = Vec2(0);
    _dragStartAnchoredPosition = _lastPlaceableAnchoredPosition = Vec2(0);
    _dragStartGridPosition = _lastPlaceableGridPosition = Slot(0);
    _dragAxis = DragAxis::None;
    _dragStartSiblingIndex = -1;
}

}  // namespace minigames
