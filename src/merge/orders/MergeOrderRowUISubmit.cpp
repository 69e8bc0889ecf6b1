/*
 * Carries out a submission as a coroutine: plan the cells, fly their icons to the row, take the
 * items, mark the slot, shrink the row. The items stay on the board during the flight with only
 * their icons hidden, so the plan is checked again before anything is taken. The view's claim from
 * TryBeginSubmit is given back through EndSubmit by a scope guard, whether or not the order went
 * through.
 */
#include "engine/ui/Canvas.h"
#include "merge/board/MergeGridView.h"
#include "merge/orders/MergeOrdersView.h"
#include "merge/tutorial/MergeConfigurableTutorial.h"

namespace merge {

using namespace engine;

namespace {

constexpr float LeaveSeconds = 0.2f;

}  // namespace

void MergeOrderRowUI::OnClickOneTask() {
    if (OrderIsCanComplete())
        CompleteOrderRequest();
}

void MergeOrderRowUI::CompleteOrderRequest() {
    // TryBeginSubmit comes last because it claims the submission; a failed check after it would
    // leave the claim standing.
    if (!_owner || !Owner().IsActive() || !_owner->TryBeginSubmit(_orderIndex))
        return;
    MergeConfigurableTutorial::NotifyOrderSubmitStartedForOptionalEarlyEnd();
    // The order is passed by value, so a later Apply cannot change what this submission takes.
    StartRoutine(CoSubmitOrder(_orderIndex, _def));
}

Routine MergeOrderRowUI::CoSubmitOrder(int slot, MergeOrderDefinition order) {
    _isSubmitting = true;
    HideAccomplishButtonImmediate();
    const auto planned = _grid && _config ? _grid->TryPlanConsumeForOrder(order) : std::nullopt;
    // The panel's refresh takes the row away once its slot has been submitted.
    const ScopeExit restore([&] {
        // Cleared before EndSubmit, whose refresh would otherwise treat the row as still
        // submitting and keep its button hidden.
        _isSubmitting = false;
        if (planned)
            SetItemsInFlight(*planned, false);
        if (_owner)
            _owner->EndSubmit(slot);
    });
    if (!planned)
        co_return;

    SetItemsInFlight(*planned, true);
    co_await CoFlyMaterialsSequenceToOrder(*planned);
    // If the items are no longer there, the slot stays unmarked and the guard brings the icons
    // back.
    if (!_owner || !ConsumeOrder(order, *planned))
        co_return;
    // Marked as soon as the items are gone, so an interrupted exit animation cannot leave a paid
    // order open.
    _owner->MarkSubmitted(slot);
    co_await PlayExitAnimation();
}

void MergeOrderRowUI::SetItemsInFlight(const std::vector<Cell>& cells, bool inFlight) {
    if (!_gridView)
        return;
    _gridView->SetSelectionSuppressed(inFlight);
    for (const Cell& cell : cells)
        _gridView->SetCellIconHidden(cell, inFlight);
    if (!inFlight)
        _gridView->Owner().SendMessage("RefreshOrderCheckMarks");
}

bool MergeOrderRowUI::ConsumeOrder(const MergeOrderDefinition& order, const std::vector<Cell>& planned) {
    // Compares plan and order pairwise. If the item planned for type 5 was moved away during the
    // flight, its cell gives another index and the grid chooses cells anew.
    const bool unchanged = std::ranges::equal(planned, order.materials, [this](Cell cell, int type) {
        return _grid->GetCell(cell) == _config->TypeToIndex(type);
    });
    return unchanged ? _grid->TryConsumePlannedCells(planned) : _grid->TryConsumeForOrder(order);
}

Routine MergeOrderRowUI::CoFlyMaterialsSequenceToOrder(std::vector<Cell> planned) {
    const Ref<Canvas> canvas = Canvas::Above(Owner());
    for (int position = 0; position < std::ssize(planned); ++position) {
        // Returning early only ends the flight, without its finished event; CoSubmitOrder still
        // goes on to take the items.
        if (!_owner || !_gridView || !canvas || !canvas->Owner().HasRect())
            co_return;
        const Ref<Node> source = _gridView->TryGetCellIconRect(planned[position]);
        const Ref<Node> dest = GetItemCell(position) ? GetItemCell(position)->IconRect() : nullptr;
        if (!source || !dest)
            co_return;

        Node& layer = canvas->Owner();
        const Vec2 start = MergeOrdersView::WorldToAnchored(layer, *source, canvas->EventCamera());
        const Vec2 end = MergeOrdersView::WorldToAnchored(layer, *dest, canvas->EventCamera());
        const Ref<Node> image =
            MergeOrdersView::CreateFlyImage(layer, _config->GetIcon(_grid->GetCell(planned[position])), start);
        if (!image)
            co_return;
        co_await _owner->CoFlySingleIcon(image, start, end);
    }
    if (_owner)
        _owner->RaiseOrderFlightFinished();
}

Routine MergeOrderRowUI::PlayExitAnimation(std::function<void()> onFinished) {
    _leaveTween.Kill();
    if (Owner().HasRect()) {
        _playingLeaveAnimation = true;
        // However the loop ends, the row is left at scale 0 with the flag down, which is the state
        // from which Apply brings it back to full size.
        const ScopeExit gone([this] {
            _leaveTween.Kill();
            Owner().SetLocalScale(0);
            _playingLeaveAnimation = false;
        });
        Owner().SetLocalScale(1);
        _leaveTween = Tween::Scale(Owner(), 0, LeaveSeconds).SetEase(Ease::OutCubic).Unscaled();
        while (_leaveTween.IsActive())
            co_await NextFrame();
    }
    // Also called when the node has no rect and nothing was animated.
    if (onFinished)
        onFinished();
}

}  // namespace merge
