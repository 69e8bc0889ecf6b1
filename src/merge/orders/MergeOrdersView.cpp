/*
 * Holds a fixed set of order slots and mirrors them in rows, either one shared row for the first
 * pending order or a row per slot. Init must supply config and grid before OnStart, which
 * otherwise disables the view. From then on each grid change runs Refresh, which evaluates the
 * pending slots, updates their rows and raises events for what is newly reached. A submission is
 * claimed by TryBeginSubmit, recorded by MarkSubmitted and released by EndSubmit, which refreshes
 * once more.
 */
#include "merge/orders/MergeOrdersView.h"

#include "engine/ui/Canvases.h"
#include "merge/Views.h"
#include "merge/board/MergeGridView.h"

namespace merge {

using namespace engine;

void MergeOrdersView::Describe(TypeBuilder<MergeOrdersView>& type) {
    type.Base<Component>()
        .Field("orderRow", &MergeOrdersView::orderRow)
        .Field("cloneRowsForActiveSlots", &MergeOrdersView::cloneRowsForActiveSlots)
        .Field("inspectorPreset0", &MergeOrdersView::inspectorPreset0)
        .Field("inspectorPreset1", &MergeOrdersView::inspectorPreset1)
        .Field("pinnedFirstSibling", &MergeOrdersView::pinnedFirstSibling)
        .Field("enforcePinnedFirstEveryFrame", &MergeOrdersView::enforcePinnedFirstEveryFrame)
        .Field("onOrderSubmitted", &MergeOrdersView::onOrderSubmitted)
        .Field("onOrderFinished", &MergeOrdersView::onOrderFinished)
        .Field("onOrderProgressIncreased", &MergeOrdersView::onOrderProgressIncreased)
        .Field("onAllOrdersSubmitted", &MergeOrdersView::onAllOrdersSubmitted)
        .Field("submitFlyPopDuration", &MergeOrdersView::submitFlyPopDuration)
        .Field("submitFlyPopMaxScale", &MergeOrdersView::submitFlyPopMaxScale)
        .Field("submitMaterialFlyDuration", &MergeOrdersView::submitMaterialFlyDuration)
        .Field("submitPauseAfterMaterialFly", &MergeOrdersView::submitPauseAfterMaterialFly)
        .Field("gridView", &MergeOrdersView::gridView);
}

void MergeOrdersView::Init(std::shared_ptr<const MergeGameConfig> config, std::shared_ptr<MergeGrid> grid,
                           Ref<MergeGridView> view) {
    _config = std::move(config);
    _grid = std::move(grid);
    // A null view keeps the one already set.
    if (view)
        gridView = view;
    ClampOrders();
    BuildRows();
}

void MergeOrdersView::BuildRows() {
    if (orderRow)
        orderRow->Init(this, _config, _grid, gridView);
    if (!cloneRowsForActiveSlots)
        return;
    if (!orderRow) {
        LogWarning("MergeOrdersView: cloneRowsForActiveSlots 需要赋值 orderRow 作为模板。");
        return;
    }
    // Slot 0 uses the pattern row itself. If it already held that row, the clones exist from an
    // earlier Init and must not be made twice.
    if (std::exchange(_rowsBySlot[0], orderRow) == orderRow)
        return;

    Node& pattern = orderRow->Owner();
    // Switched off until RefreshSlot finds a pending order to show in it.
    pattern.SetActive(false);
    for (int slot = 1; slot < OrderCount; ++slot) {
        _rowsBySlot[slot] = Clone(*orderRow, pattern.Parent());
        _rowsBySlot[slot]->Owner().SetName(fmt::format("{} (slot{})", pattern.Name(), slot));
        _rowsBySlot[slot]->Init(this, _config, _grid, gridView);
    }
}

void MergeOrdersView::OnStart() {
    if (!_grid || !_config) {
        LogError("MergeOrdersView: 未初始化。请通过 GameManager 注入 config/grid。");
        SetEnabled(false);
        return;
    }
    _grid->GridChanged.Add<&MergeOrdersView::Refresh>(this);
    PinFirstSibling();
    The<Canvases>().ForceUpdate();
    // Changes raised before the subscription above went unseen, so the first state is fetched by
    // hand.
    Refresh();
}

void MergeOrdersView::OnLateUpdate() {
    // Catches siblings that were reordered between refreshes.
    if (enforcePinnedFirstEveryFrame)
        PinFirstSibling();
}

void MergeOrdersView::SetOrderDefinition(int slot, const MergeOrderDefinition& order) {
    if (!IsSlot(slot))
        return;
    if (!_config) {
        LogWarning("MergeOrdersView.SetOrderDefinition: 请先调用 Init 注入配置。");
        return;
    }
    _orders[slot] = MergeOrderDefinition::Clamped(order, _config->MaterialTypeCount());
    _orderIssued[slot] = true;
    // Refreshed before the event, so listeners find the row already showing the new order.
    Refresh();
    OrderSlotIssued(slot);
}

void MergeOrdersView::IssuePresetFromInspector(int slot, int inspectorPresetIndex) {
    if (inspectorPresetIndex == 0 || inspectorPresetIndex == 1)
        SetOrderDefinition(slot, inspectorPresetIndex == 0 ? inspectorPreset0 : inspectorPreset1);
    else
        LogWarning("MergeOrdersView.IssuePresetFromInspector: inspectorPresetIndex 仅支持 0 或 1。");
}

void MergeOrdersView::ClearOrderSlot(int slot) {
    if (!IsSlot(slot))
        return;
    // The definition itself stays in its slot; only the issued flag falls.
    _orderIssued[slot] = false;
    Refresh();
}

void MergeOrdersView::ClampOrders() {
    if (_config)
        for (MergeOrderDefinition& order : _orders)
            order = MergeOrderDefinition::Clamped(std::move(order), _config->MaterialTypeCount());
}

void MergeOrdersView::Refresh() {
    if (!_grid)
        return;
    // LayOutRows counts from the pinned node, so that node has to be in front beforehand. Moving
    // the rows is why it is pinned once more at the end.
    PinFirstSibling();
    ClampOrders();
    // The shared row disappears when no order is pending.
    if (!cloneRowsForActiveSlots && orderRow)
        Show(orderRow->Owner(), ComputeDisplayedOrderIndex() >= 0);
    for (int slot = 0; slot < OrderCount; ++slot)
        RefreshSlot(slot);
    // Has to follow the slots, because only rows that RefreshSlot left active are given a place.
    if (cloneRowsForActiveSlots)
        LayOutRows();
    PinFirstSibling();
}

void MergeOrdersView::RefreshSlot(int slot) {
    if (!IsPending(slot)) {
        // In shared mode the row is left alone here, since it may be showing another slot's order.
        if (cloneRowsForActiveSlots && _rowsBySlot[slot])
            Show(_rowsBySlot[slot]->Owner(), false);
        return;
    }
    const OrderProgress progress = ProgressOf(slot);
    RaiseProgressEvents(slot, progress.eachSlotOk);
    // In shared mode a pending slot behind the displayed one gets no row, yet its events are
    // raised all the same.
    if (const Ref<MergeOrderRowUI> row = GetRowUI(slot)) {
        Show(row->Owner(), true);
        // Bound before Apply, which asks the view about this index when it decides on the button.
        row->BindOrderIndex(slot);
        row->Apply(_orders[slot], progress);
    }
    if (progress.orderComplete)
        RaiseCompletionEvents(slot);
}

void MergeOrdersView::RaiseProgressEvents(int slot, const std::vector<bool>& eachSlotOk) {
    if (eachSlotOk.empty())
        return;
    // The new flags are stored before any event, so a listener that causes another refresh does
    // not get the same gain twice. A lost item is stored too, and raises the event again when it
    // returns.
    std::vector<bool> before = std::exchange(_prevEachMaterialSlotOk[slot], eachSlotOk);
    // Flags of another length belong to a different order, so every item counts as missing before.
    if (before.size() != eachSlotOk.size())
        before.assign(eachSlotOk.size(), false);
    // One event per gained item: from {true, false, false} to {true, true, true} raises two.
    for (std::size_t item = 0; item < before.size(); ++item)
        if (eachSlotOk[item] && !before[item])
            onOrderProgressIncreased();
}

void MergeOrdersView::RaiseCompletionEvents(int slot) {
    // Completed means that the board could fill the order, not that it was submitted. The exchange
    // lets this pass once per slot, and a slot that was not issued is left unmarked.
    if (!_orderIssued[slot] || std::exchange(_wasCompleted[slot], true))
        return;
    OrderFirstCompleted(slot);
    // Slots without an order do not hold up the rest: with slots 0 and 1 issued, both must have
    // been completed, whatever the others hold.
    const bool all = std::ranges::equal(_orderIssued, _wasCompleted,
                                        [](bool issued, bool completed) { return completed || !issued; });
    if (all && !std::exchange(_allCompletedFired, true))
        AllOrdersFirstCompleted();
}

void MergeOrdersView::PinFirstSibling() const {
    // The index check avoids moving a node that is already in front, as this can run every frame.
    if (pinnedFirstSibling && pinnedFirstSibling->Parent() && pinnedFirstSibling->SiblingIndex() != 0)
        pinnedFirstSibling->MoveFirst();
}

void MergeOrdersView::LayOutRows() const {
    const Ref<Node> parent = orderRow ? orderRow->Owner().Parent() : nullptr;
    if (!parent)
        return;
    // With the pinned node at index 0 and rows shown for slots 0 and 2, those rows get the sibling
    // indices 1 and 2. Without a pinned node under the same parent, they start at 0.
    int position =
        pinnedFirstSibling && pinnedFirstSibling->Parent() == parent ? pinnedFirstSibling->SiblingIndex() + 1 : 0;
    for (int slot = 0; slot < OrderCount; ++slot)
        if (const Ref<MergeOrderRowUI> row = GetRowUI(slot); row && row->Owner().IsActiveSelf())
            row->Owner().SetSiblingIndex(position++);
}

OrderProgress MergeOrdersView::ProgressOf(int slot) const {
    return MergeOrderEvaluation::GetProgress(_grid.get(), _config.get(), _orders[slot]);
}

int MergeOrdersView::GetSubmittedCount() const {
    return static_cast<int>(std::ranges::count(_submitted, true));
}

int MergeOrdersView::ComputeDisplayedOrderIndex() const {
    for (int slot = 0; slot < OrderCount; ++slot)
        if (IsPending(slot))
            return slot;
    return -1;
}

int MergeOrdersView::FindFirstSubmittableOrder() const {
    for (int slot = 0; slot < OrderCount; ++slot)
        if (IsPending(slot) && ProgressOf(slot).orderComplete)
            return slot;
    return -1;
}

int MergeOrdersView::GetPendingOrders(std::span<MergeOrderDefinition> buffer) const {
    int count = 0;
    // Packs the pending orders at the front and stops when the buffer is full. With slots 0 and 2
    // pending, entries 0 and 1 are written and 2 is returned; the rest of the buffer is untouched.
    for (int slot = 0; slot < OrderCount && count < std::ssize(buffer); ++slot)
        if (IsPending(slot))
            buffer[count++] = _orders[slot];
    return count;
}

Ref<MergeOrderRowUI> MergeOrdersView::GetRowUI(int slot) const {
    // The shared row belongs only to the first pending slot, so the others get null.
    const bool shown = IsPending(slot) && (cloneRowsForActiveSlots || slot == ComputeDisplayedOrderIndex());
    return shown ? ResolveRowForSlot(slot) : nullptr;
}

Ref<MergeOrderRowUI> MergeOrdersView::ResolveRowForSlot(int slot) const {
    if (!IsSlot(slot))
        return nullptr;
    return cloneRowsForActiveSlots ? _rowsBySlot[slot] : orderRow;
}

// Unlike FindFirstSubmittableOrder, this wants an active row as well. In shared mode a completed
// order behind the displayed one is therefore passed over.
std::optional<int> MergeOrdersView::TryGetFirstCompletedOrderIndex() const {
    for (int slot = 0; slot < OrderCount; ++slot)
        if (const Ref<MergeOrderRowUI> row = GetRowUI(slot);
            row && row->Owner().IsActive() && ProgressOf(slot).orderComplete)
            return slot;
    return std::nullopt;
}

std::optional<std::pair<Cell, Cell>> MergeOrdersView::TryGetFirstSubmittablePlannedCells() const {
    const int slot = FindFirstSubmittableOrder();
    const auto planned = slot < 0 ? std::nullopt : _grid->TryPlanConsumeForOrder(_orders[slot]);
    if (!planned)
        return std::nullopt;
    // An order for a single item gives the same cell twice, and from a longer plan only the first
    // two cells are returned. The plan has a front, as an empty order never counts as complete.
    return std::pair(planned->front(), planned->size() > 1 ? (*planned)[1] : planned->front());
}

bool MergeOrdersView::TryBeginSubmit(int slot) {
    // Completion is worked out again from the present board instead of relying on what the row
    // last drew.
    if (!CanSubmitOrder(slot) || !ProgressOf(slot).orderComplete)
        return false;
    _submitting = true;
    return true;
}

void MergeOrdersView::MarkSubmitted(int slot) {
    if (!IsSlot(slot))
        return;
    // Set before the events, so listeners already find the slot in the submitted count. The rows
    // are not refreshed until EndSubmit.
    _submitted[slot] = true;
    OrderCommittedAfterConsume(slot);
    onOrderSubmitted();
}

void MergeOrdersView::EndSubmit(int /*slot*/) {
    // One flag serves all slots, and it falls before Refresh so that the rows are redrawn with the
    // submission over.
    _submitting = false;
    Refresh();
}

}  // namespace merge
