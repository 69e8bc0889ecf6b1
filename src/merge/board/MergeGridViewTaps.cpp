/*
 * Handles cell selection, click feedback and taps on producers. Selection consists of one cell and
 * a token with which ClearSelection cancels a selection that still waits for the next frame. A
 * producer tap asks the grid for a free cell and a material, applies them to the model at once and
 * lets an icon fly to the cell. The target stays on the pending list until ShowProduced takes it
 * off and redraws it, so the model runs ahead of the picture during a flight.
 */
#include "engine/core/Time.h"
#include "merge/Views.h"
#include "merge/board/MergeGridView.h"

namespace merge {

using namespace engine;

void MergeGridView::SelectCell(Ref<MergeGridCellView> cell) {
    if (_selectionSuppressed || !cell || cell == _selectedCell)
        return;
    // Choosing a cell whose material cannot be dragged drops the current selection instead of
    // keeping it, and plays no sound.
    _selectedCell = _grid && _grid->BlocksMaterialDrag(cell->Place()) ? nullptr : cell;
    if (_selectedCell)
        PlaySfx(sfxChooseItem, "Sound/ChooseItem");
    for (const Ref<MergeGridCellView> view : _cellViews)
        if (view)
            view->SetSelected(view == _selectedCell);
}

// The cell is passed by value because the coroutine goes on after its caller has returned.
Routine MergeGridView::SelectCellAtDeferred(Cell cell) {
    if (_selectionSuppressed)
        co_return;
    // If the token is 4 here and ClearSelection runs before the next frame, it becomes 5 and the
    // late selection is dropped. Suppressing selection has the same effect, since it clears too.
    const unsigned token = _selectionToken;
    co_await NextFrame();
    if (token == _selectionToken)
        SelectCellAt(cell);
}

void MergeGridView::SelectNextFrame(Cell cell) {
    if (Owner().IsActive())
        StartRoutine(SelectCellAtDeferred(cell));
}

void MergeGridView::ClearSelection() {
    _selectedCell = nullptr;
    ++_selectionToken;
    for (const Ref<MergeGridCellView> view : _cellViews)
        if (view)
            view->SetSelected(false);
}

void MergeGridView::SetSelectionSuppressed(bool suppressed) {
    _selectionSuppressed = suppressed;
    if (suppressed)
        ClearSelection();
}

void MergeGridView::NotifyUserInteraction() {
    _lastUserInteractionTime = The<Time>().UnscaledNow();
    // The nudged icons return to rest at once, without waiting for the next animation step.
    RestoreActiveHintPairPositions();
}

void MergeGridView::PlayCellClickFeedback(MergeGridCellView& cell, float range) {
    const Ref<Node> icon = cell.IconRect();
    if (!icon)
        return;
    // This has to come before the new icon is stored, because it resets and forgets whichever icon
    // is stored.
    StopCellClickPulse();
    _cellClickPulseIcon = icon;
    // Other tweens on this icon could fight the pulse over its scale, so they end here and the
    // pulse starts from 1.
    Tween::KillAll(*icon);
    icon->SetLocalScale(1);

    // A range of 0.2 gives the scales 0.8, 1.2, 1, 1.1 and 1. The upper limit of 0.45 keeps the
    // smallest scale at 0.55, so the icon neither vanishes nor flips.
    range = Clamp(range, 0.02f, 0.45f);
    const std::pair<float, float> legs[] = {{1 - range, cellClickPulseT0},
                                            {1 + range, cellClickPulseT1},
                                            {1, cellClickPulseT2},
                                            {1 + range / 2, cellClickPulseT3},
                                            {1, cellClickPulseT4}};
    _tweenCellClickPulse = Tween::Sequence(*this).Unscaled().OnComplete([this] { StopCellClickPulse(); });
    for (const auto& [scale, seconds] : legs)
        _tweenCellClickPulse.Append(Tween::Scale(*icon, scale, std::max(seconds, 0.0001f)));
}

void MergeGridView::StopCellClickPulse() {
    _tweenCellClickPulse.Kill();
    // The exchange empties the field, so a repeated stop does not touch the scale of an icon that
    // is no longer pulsing.
    if (const Ref<Node> icon = std::exchange(_cellClickPulseIcon, nullptr))
        icon->SetLocalScale(1);
}

void MergeGridView::TryProducerTap(MergeGridCellView& cell) {
    const auto production = IsEnabled() && _grid ? _grid->TryBeginProduce(cell.Place()) : std::nullopt;
    if (!production)
        return;
    const Cell dest = production->dest;
    PlaySfx(sfxProduce, "Sound/Produce");
    PlayCellClickFeedback(cell, producerClickPulseRange);
    if (const Ref<MergeGridCellDrag> handler = cell.Owner().Get<MergeGridCellDrag>())
        handler->RecordOperation(MergeGridOperationType::Produce, cell.Place(), dest);

    // The cell is marked as pending before ApplyProduce, which raises the grid's change events
    // before it returns. Whatever answers them already finds the mark.
    _pendingProduceVisuals.push_back(dest);
    _grid->ApplyProduce(dest, production->index);
    const Ref<MergeGridCellView> destView = CellViewAt(dest);
    if (std::shared_ptr<Sprite> sprite = GetSpriteForType(production->index); sprite && destView)
        PlayProduceFlyAnimation(CentreInBoard(cell), CentreInBoard(*destView), cell.IconRect(), std::move(sprite),
                                [this, dest] { ShowProduced(dest); });
    else
        ShowProduced(dest);
}

void MergeGridView::ShowProduced(Cell cell) {
    // The mark goes first, so that the refresh no longer meets the cell as pending.
    std::erase(_pendingProduceVisuals, cell);
    RefreshCell(cell);
    RefreshOrderCheckMarks();
    RefreshMergeHintPair();
}

// onArrival can run twice, once when the flight completes and once from the timer at the end, so
// it must stand repetition.
void MergeGridView::PlayProduceFlyAnimation(Vec2 from, Vec2 to, Ref<Node> sourceIcon, std::shared_ptr<Sprite> sprite,
                                            const std::function<void()>& onArrival) {
    if (!boardRoot || !sprite)
        return;
    // The native size has to be read here, before the sprite is moved into the floating icon.
    const Vec2 size = sourceIcon ? sourceIcon->Size() : sprite->NativeSize();
    Node& item = CreateFloatingIcon("ProduceFly", *boardRoot, std::move(sprite), size, from)->Owner();
    item.SetLocalScale({0.5f, 0.5f, 1});

    // At a speed of 1000, a distance of 600 takes 0.6 s and the delay is 0.042 s. With a time
    // scale of 1 the timer at the end then fires after 0.942 s, shortly after the landing.
    const float flight = Clamp(glm::distance(from, to) / std::max(produceFlySpeed, 1.0f), 0.35f, 0.9f);
    const float delay = 0.07f * flight;
    const float speed = std::max(playJumpAnimationTimeScale, 0.01f);
    // Fractions count from the end of the delay: at(0.6) is 0.042 + 0.36 = 0.402 s in that
    // example. The scale legs last 0.33, 0.27, 0.27 and 0.13 of the flight, which add up to 1, so
    // changing one means changing its neighbours.
    const auto at = [&](float fraction) { return delay + fraction * flight; };
    const auto scale = [&](float k, float fraction) { return Tween::Scale(item, {k, k, 1}, fraction * flight); };
    // This is stored in the sequence and outlives the call, so it holds its own Ref to the item.
    const auto remove = [item = Ref(item)] { Destroy(item); };
    Tween::Sequence(*this)
        .Insert(at(0), Tween::JumpAnchored(item, Lerp(from, to, 0.9f), 60, 1, 0.6f * flight).SetEase(Ease::OutSine))
        .Insert(at(0.6f), Tween::MoveAnchored(item, to, 0.4f * flight).SetEase(Ease::OutQuad))
        .Insert(at(0), scale(1.5f, 0.33f).SetEase(Ease::OutSine))
        .Insert(at(0.33f), scale(0.8f, 0.27f))
        .Insert(at(0.6f), scale(1.15f, 0.27f))
        .Insert(at(0.87f), scale(1, 0.13f))
        .SetSpeed(speed)
        .Unscaled()
        .OnKill(remove)
        .OnComplete([onArrival, remove] {
            // The cell is redrawn before the flying icon is destroyed, so the item does not blink
            // out in between.
            onArrival();
            remove();
        });
    // Releases the cell even if the flight is cut short.
    Tween::After(*this, Clamp((flight + delay) / speed + 0.3f, 0.5f, 3.0f), onArrival).Unscaled();
}

}  // namespace merge
