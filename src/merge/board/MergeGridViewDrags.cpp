/*
 * Carries a dragged item from the first touch to its result. While the ghost follows the pointer,
 * the last mergeable cell hovered is remembered; the drop then looks for a target, may snap to
 * that cell, and ends in a merge, a move or a swap. A merge is committed only after a short
 * lead-up, during which the ghost and its owner must stay alive. The model changes before a swap
 * is animated, so the slide works from the item types read beforehand.
 */
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenSpace.h"
#include "merge/Views.h"
#include "merge/board/InputGate.h"
#include "merge/board/MergeGridView.h"

namespace merge {

using namespace engine;

// Clears the previous drag's hover first, so that it cannot draw this drop to an old cell.
void MergeGridView::RegisterDragSource(MergeGridCellDrag& source) {
    RegisterDragEnd();
    _dragSourceForSnap = source;
    StartDragMergeHint();
}

void MergeGridView::RegisterDragEnd() {
    _dragSourceForSnap = nullptr;
    // Column and row -1 are off the board, so ApplyMergeDropSnap leaves the target alone until a
    // mergeable cell has been hovered.
    _lastMergeHoverCol = _lastMergeHoverRow = -1;
    _lastMergeHoverUnscaledTime = LongAgo;
}

void MergeGridView::BeginGhostDrag(const PointerEvent& pointer, MergeGridCellDrag& source) {
    if (_ghostDragOwner)  // another finger's item, whose icon must not stay hidden
        EndGhostDragIfOwner(*_ghostDragOwner);
    const Ref<MergeGridCellView> cell = source.CellView();
    // No ghost is made for a cell without a picture, and _ghostDragOwner stays empty.
    if (!boardRoot || !cell || !cell->CurrentIconSprite())
        return;

    // The ghost is made once and reused, so its sprite, scale and size are set anew for each drag;
    // the lead-up to a merge may have shrunk it.
    if (!_dragGhostImg)
        _dragGhostImg = CreateFloatingIcon("DragGhost", *boardRoot, nullptr, {});
    _dragGhostImg->SetSprite(cell->CurrentIconSprite());
    Node& ghost = _dragGhostImg->Owner();
    ghost.SetActive(true);
    ghost.SetLocalScale(1);
    ghost.SetSize(IconSize(*cell) * std::max(dragGhostScale, 0.01f));
    // Last among its siblings, so that it is drawn over the cells.
    ghost.MoveLast();
    _ghostDragOwner = source;
    UpdateGhostDragPosition(pointer);
    cell->SetIconHiddenForDrag(true);
}

Ref<Camera> MergeGridView::PointerCamera(const PointerEvent& pointer) const {
    return pointer.PressCamera() ? pointer.PressCamera() : CameraOf(*boardRoot);
}

void MergeGridView::UpdateGhostDragPosition(const PointerEvent& pointer) {
    if (!_dragGhostImg)
        return;
    // If the pointer has no point on the board's plane, the ghost stays where it was.
    if (const std::optional<Vec2> point = ScreenToLocal(*boardRoot, pointer.position, PointerCamera(pointer)))
        _dragGhostImg->Owner().SetLocalPosition({*point, 0});
}

// Does nothing for a drag that does not own the ghost, so one finger's end cannot remove the item
// held by another.
void MergeGridView::EndGhostDragIfOwner(const MergeGridCellDrag& source) {
    if (!IsGhostDragOwner(source))
        return;
    _ghostDragOwner = nullptr;
    if (_dragGhostImg)
        _dragGhostImg->Owner().SetActive(false);
    if (source.CellView())
        source.CellView()->SetIconHiddenForDrag(false);
    // The model may have changed while the icon was hidden, so the cell is painted again from it.
    RefreshCell(source.Place());
}

// Asks without changing anything. The input gate can refuse a pair that the grid would merge.
bool MergeGridView::CanMergePreview(Cell source, Cell target) const {
    return _grid && _config && !The<InputGate>().RefusesPair(source, target) && _grid->CanMerge(source, target);
}

// Only a cell that the item can merge with is recorded. Passing over another one afterwards keeps
// the earlier record, which is what lets a drop slightly off the mark still snap back.
void MergeGridView::NotifyDragHoverEnter(const MergeGridCellDrag& hovered) {
    if (!_dragSourceForSnap || !CanMergePreview(_dragSourceForSnap->Place(), hovered.Place()))
        return;
    _lastMergeHoverCol = hovered.Col();
    _lastMergeHoverRow = hovered.Row();
    _lastMergeHoverUnscaledTime = The<Time>().UnscaledNow();
}

// Finds the target while the hover record still exists, then sends the cell home before the model
// changes. The record is cleared last, since ApplyMergeDropSnap reads it.
void MergeGridView::NotifyDragEnd(const PointerEvent& pointer, MergeGridCellDrag& source) {
    StopDragMergeHint();
    if (_grid && source.CellView()) {
        const std::optional<Cell> target = ApplyMergeDropSnap(FindDropCell(pointer, source), source, pointer);
        source.CellView()->ResetToHome();
        if (!target || !TryMoveMergeOrSwapOnto(source, *target))
            ClearSelection();
    }
    // During a merge's lead-up the ghost is still needed; CommitMerge ends it later.
    if (!_mergeAnticipationTarget)
        EndGhostDragIfOwner(source);
    RegisterDragEnd();
}

// Tries a merge first, then a move or a swap. Both items are read before the grid changes, because
// the swap animation needs to know what lay where.
bool MergeGridView::TryMoveMergeOrSwapOnto(MergeGridCellDrag& source, Cell target) {
    using enum MergeGridOperationType;
    const InputGate& gate = The<InputGate>();
    const Cell from = source.Place();
    const int dragged = _grid->GetCell(from);
    const int met = _grid->GetCell(target);
    // An order may have taken the item from under the finger.
    if (dragged == MergeGrid::Empty || gate.RefusesCell(from) || gate.RefusesPair(from, target))
        return false;

    if (CanMergePreview(from, target)) {
        PlayMergeAnticipationTweenThenCommit(source, target);
        return true;
    }
    // Equal items that can merge were dealt with above, so equal ones here cannot, and swapping
    // them would change nothing. Locked is tested only at this point and bars moves and swaps.
    if (dragged == met || gate.Locked)
        return false;

    if (met == MergeGrid::Empty) {
        if (_grid->TryMoveToEmpty(from, target)) {
            PlaySfx(sfxMoveOrSwap, "Sound/Move");
            source.RecordOperation(MoveToEmpty, from, target);
        }
    } else if (_grid->TrySwapCore(from, target)) {
        PlaySfx(sfxMoveOrSwap, "Sound/Swap");
        source.RecordOperation(Swap, from, target);
        // Returns without selecting, because the routine selects the target itself once the slide
        // is over.
        StartRoutine(CoSwapIconsAnimate(from, target, dragged, met));
        return true;
    }
    SelectNextFrame(target);
    return true;
}

// A hit may be on a child of a cell, so the handler is looked for among its parents. The dragged
// cell is passed over, as it may lie under the pointer itself. If no hit leads to another cell,
// the plain rectangles decide.
std::optional<Cell> MergeGridView::FindDropCell(const PointerEvent& pointer, const MergeGridCellDrag& source) const {
    for (const PointerHit& hit : The<EventSystem>().RaycastAll(pointer.position)) {
        const Ref<MergeGridCellDrag> handler = hit.node->GetInParents<MergeGridCellDrag>();
        if (handler && handler != &source && _grid->InBounds(handler->Place()))
            return handler->Place();
    }
    return FindDropCellByRect(pointer, source);
}

std::optional<Cell> MergeGridView::FindDropCellByRect(const PointerEvent& pointer,
                                                      const MergeGridCellDrag& source) const {
    const Ref<Camera> camera = PointerCamera(pointer);
    Ref<MergeGridCellView> topmost;
    for (const Ref<MergeGridCellView> view : _cellViews)
        if (view && view != source.CellView() && ContainsScreenPoint(view->Rect(), pointer.position, camera) &&
            (!topmost || view->Rect().SiblingIndex() >= topmost->Rect().SiblingIndex()))
            topmost = view;
    return topmost ? std::optional(topmost->Place()) : std::nullopt;
}

// Forgives a drop that just misses. With a window of 0.15 s and (3, 2) hovered 0.1 s ago, a drop
// on (4, 2) or (4, 3) goes to (3, 2), while one on (5, 2) keeps its own target.
std::optional<Cell> MergeGridView::ApplyMergeDropSnap(std::optional<Cell> target, const MergeGridCellDrag& source,
                                                      const PointerEvent& pointer) const {
    const Cell hovered{_lastMergeHoverCol, _lastMergeHoverRow};
    if (_dragSourceForSnap != &source || !_grid->InBounds(hovered) ||
        The<Time>().UnscaledNow() - _lastMergeHoverUnscaledTime > std::max(mergeDropSnapWindowSeconds, 0.01f))
        return target;
    // With no cell under the pointer and no target, the hovered cell stands in for itself, so a
    // drop into a gap also snaps.
    const Cell under = FindDropCellByRect(pointer, source).value_or(target.value_or(hovered));
    return std::abs(under.col - hovered.col) <= 1 && std::abs(under.row - hovered.row) <= 1 ? hovered : target;
}

// Moves the ghost onto the target while both shrink, and leaves the merge to
// FinishMergeAnticipation. Without a visible ghost of this drag there is nothing to animate, so
// the merge happens at once.
void MergeGridView::PlayMergeAnticipationTweenThenCommit(MergeGridCellDrag& source, Cell target) {
    const Ref<MergeGridCellView> targetView = CellViewAt(target);
    if (!IsGhostDragOwner(source) || !targetView || !_dragGhostImg || !_dragGhostImg->Owner().IsActiveSelf()) {
        CommitMerge(source, target);
        return;
    }

    Node& ghost = _dragGhostImg->Owner();
    const float seconds = std::max(mergeAnticipationDuration, 0.001f);
    // All steps start at 0 and so run side by side. They go into the sequence held by the member,
    // which must therefore be created before the first call.
    const auto together = [this](Tween step) { _tweenMergeAnticipation.Insert(0, step.SetEase(Ease::InOutCubic)); };
    _mergeAnticipationTarget = target;
    _mergeAnticipationTargetIcon = targetView->IconRect();
    _tweenMergeAnticipation = Tween::Sequence(*this).Unscaled().OnComplete([this] { FinishMergeAnticipation(); });
    together(Tween::MoveAnchored(ghost, CentreInBoard(*targetView), seconds));
    together(Tween::Scale(ghost, Clamp(mergeAnticipationGhostEndScale, 0.05f, 1.0f), seconds));
    if (const Ref<Node> icon = _mergeAnticipationTargetIcon) {
        // Kept so that the icon can be put back exactly. The shrink is relative: at a scale of 1
        // and a factor of 0.88 it ends at 0.88.
        _mergeAnticipationIconScale = icon->LocalScale();
        together(
            Tween::Scale(*icon, icon->LocalScale() * Clamp(mergeAnticipationTargetIconScale, 0.5f, 1.0f), seconds));
    }
}

void MergeGridView::FinishMergeAnticipation() {
    // Taking the target out first makes a second call harmless, whether it comes from the
    // sequence's completion or from a caller that cannot wait.
    const std::optional<Cell> target = std::exchange(_mergeAnticipationTarget, std::nullopt);
    if (!target)
        return;
    _tweenMergeAnticipation.Kill();
    // The icon regains its scale before the merge, since the success animation then scales the
    // icon of the same cell.
    if (_mergeAnticipationTargetIcon)
        _mergeAnticipationTargetIcon->SetLocalScale(_mergeAnticipationIconScale);
    if (_dragGhostImg)
        _dragGhostImg->Owner().SetLocalScale(1);
    // If the ghost has been taken away in the meantime, the scales are restored but nothing is
    // merged.
    if (_ghostDragOwner)
        CommitMerge(*_ghostDragOwner, *target);
}

void MergeGridView::CommitMerge(MergeGridCellDrag& source, Cell target) {
    if (_grid->TryMerge(source.Place(), target))
        source.RecordOperation(MergeGridOperationType::Merge, source.Place(), target);
    // Comes after TryMerge because the grid's change clears the selection, which would also cancel
    // a selection asked for earlier.
    SelectNextFrame(target);
    EndGhostDragIfOwner(source);
}

void MergeGridView::OnAfterMerge(Cell cell) {
    PlaySfx(sfxMerge, "Sound/Merge_2");
    The<Device>().Vibrate();
    if (const Ref<Node> icon = TryGetCellIconRect(cell))
        ComposeSuccess(*icon);
}

void MergeGridView::ComposeSuccess(Node& icon) {
    const auto scale = [&](float to, float seconds) { return Tween::Scale(icon, to, std::max(seconds, 0.001f)); };
    _tweenMergePop.Kill();
    _tweenMergePop =
        Tween::Sequence(*this)
            .Insert(0, scale(Clamp(composeSuccessShrinkScale, 0.05f, 0.95f), composeSuccessShrinkDuration))
            .Insert(0.1f, scale(std::max(composeSuccessOvershootScale, 1.01f), composeSuccessOvershootDuration))
            .Insert(0.3f, scale(1, composeSuccessSettleDuration))
            .Unscaled()
            .OnComplete([icon = Ref(icon)] {
                // The node may be gone when the sequence completes, so a Ref is captured and
                // tested.
                if (icon)
                    icon->SetLocalScale(1);
            });
}

// Gets the types from before the swap, because the grid already holds the new order. If a view or
// a sprite is missing, the slide is left out, but the change is still announced and the target
// selected.
Routine MergeGridView::CoSwapIconsAnimate(Cell source, Cell target, int sourceIndexBefore, int targetIndexBefore) {
    const std::shared_ptr<Sprite> sourceSprite = GetSpriteForType(sourceIndexBefore);
    const std::shared_ptr<Sprite> targetSprite = GetSpriteForType(targetIndexBefore);
    if (CellViewAt(source) && CellViewAt(target) && sourceSprite && targetSprite)
        co_await SlideIconsPast(CellViewAt(source), CellViewAt(target), sourceSprite, targetSprite);
    _grid->RaiseGridChanged();
    SelectNextFrame(target);
}

Routine MergeGridView::SlideIconsPast(Ref<MergeGridCellView> a, Ref<MergeGridCellView> b,
                                      std::shared_ptr<Sprite> spriteA, std::shared_ptr<Sprite> spriteB) {
    const Vec2 placeA = CentreInBoard(*a);
    const Vec2 placeB = CentreInBoard(*b);
    const Ref<Node> iconA = CreateFloatingIcon("SwapFly", *boardRoot, spriteA, IconSize(*a), placeA)->Owner();
    const Ref<Node> iconB = CreateFloatingIcon("SwapFly", *boardRoot, spriteB, IconSize(*b), placeB)->Owner();
    // Keeps the cells' places rather than their views, so the views are looked up again when the
    // icons are shown.
    const auto hideCells = [this, cellA = a->Place(), cellB = b->Place()](bool hidden) {
        SetCellIconHidden(cellA, hidden);
        SetCellIconHidden(cellB, hidden);
    };
    hideCells(true);
    // Runs as well when the routine is destroyed in the middle of the slide; otherwise the copies
    // would stay on the board and both cells without their icons.
    const ScopeExit restore([&] {
        Destroy(iconA);
        Destroy(iconB);
        hideCells(false);
    });

    const float shortest = std::max(swapDurationMin, 0.01f);
    // At a speed of 800, a distance of 104 takes 0.13 s, one of 30 is raised to 0.05 s and one of
    // 600 is cut to 0.5 s. The upper limit is never taken below the lower one.
    const float seconds = Clamp(glm::distance(placeA, placeB) / std::max(swapSpeed, 0.01f), shortest,
                                std::max(swapDurationMax, shortest));
    for (float elapsed = 0; elapsed < seconds;) {
        co_await NextFrame();
        // The last frame may carry elapsed past the end, for example to 1.1 of the way;
        // SampleSwapPosition clamps it, so the icons do not shoot past.
        elapsed += The<Time>().UnscaledDelta();
        const float way = SampleSwapPosition(elapsed / seconds);
        iconA->SetAnchoredPosition(Lerp(placeA, placeB, way));
        iconB->SetAnchoredPosition(Lerp(placeB, placeA, way));
    }
}

// A curve needs at least two keys to be used; otherwise the cubic easing applies, where 0.25 gives
// 0.0625 and 0.5 gives 0.5. The curve's result is clamped too, so it cannot carry an icon beyond
// its goal.
float MergeGridView::SampleSwapPosition(float progress) const {
    progress = Clamp01(progress);
    return swapPositionCurve.Keys().size() > 1 ? Clamp01(swapPositionCurve.Evaluate(progress))
                                               : EaseInOutCubic(progress);
}

}  // namespace merge
