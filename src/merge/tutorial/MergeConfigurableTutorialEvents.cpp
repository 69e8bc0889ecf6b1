/*
 * Turns what the game reports into progress of the step machine. A grid operation or a cell click
 * is compared with the cells in the current step's arguments and advances on a match; order events
 * reopen a parked step, let the executor point at a finished order's button, or jump to a fixed
 * step. While a step is parked, grid operations and clicks are ignored. BindEvents and
 * UnbindEvents must cover the same events, or a handler would stay behind.
 */
#include "merge/GameManager.h"
#include "merge/board/MergeGridView.h"
#include "merge/orders/MergeOrdersView.h"
#include "merge/tutorial/MergeConfigurableTutorial.h"
#include "merge/tutorial/Trace.h"

namespace merge {

using namespace engine;

void MergeConfigurableTutorial::BindEvents() {
    using Self = MergeConfigurableTutorial;
    LogInfo("[Tutorial] BindEvents 被调用，_grid={}, _gridView={}, _ordersView={}", Presence(_grid),
            Presence(_gridView), Presence(_ordersView));
    // OnEnable and Init both bind, so the old handlers come off first; otherwise one event would
    // be handled twice.
    UnbindEvents();
    if (_grid) {
        _grid->GridChangedWithOp.Add<&Self::OnGridOperation>(this);
        LogInfo("[Tutorial] 已绑定 Grid.GridChangedWithOp 事件");
    }
    if (_gridView) {
        _gridView->CellClicked.Add<&Self::OnCellClicked>(this);
        LogInfo("[Tutorial] 已绑定 GridView.CellClicked 事件");
    }
    if (_ordersView) {
        _ordersView->OrderFirstCompleted.Add<&Self::OnOrderFirstCompleted>(this);
        _ordersView->OrderCommittedAfterConsume.Add<&Self::OnOrdersCommittedForEntryGate>(this);
        _ordersView->OrderSlotIssued.Add<&Self::OnOrderSlotIssued>(this);
    }
}

void MergeConfigurableTutorial::UnbindEvents() {
    if (_grid)
        _grid->GridChangedWithOp.RemoveOwnedBy(*this);
    if (_gridView)
        _gridView->CellClicked.RemoveOwnedBy(*this);
    if (_ordersView) {
        _ordersView->OrderFirstCompleted.RemoveOwnedBy(*this);
        _ordersView->OrderCommittedAfterConsume.RemoveOwnedBy(*this);
        _ordersView->OrderSlotIssued.RemoveOwnedBy(*this);
    }
}

std::optional<Cell> MergeConfigurableTutorial::TryGetStepArg(const Step& step, int position) const {
    const std::optional<int> number = TryGetArg(step, position);
    // Uses the same IndexToCell as the executor, so the cell waited for is the cell shown. Without
    // a grid it falls back to a default column count.
    return number ? std::optional(IndexToCell(*number, _grid.get())) : std::nullopt;
}

std::optional<std::pair<Cell, Cell>> MergeConfigurableTutorial::TryGetStepArgs(const Step& step) const {
    const std::optional<Cell> a = TryGetStepArg(step, 0);
    const std::optional<Cell> b = TryGetStepArg(step, 1);
    return a && b ? std::optional(std::pair(*a, *b)) : std::nullopt;
}

void MergeConfigurableTutorial::OnGridOperation(const MergeGridOperation& operation) {
    LogInfo("[Tutorial] OnGridOperation 被调用，_running={0}, _stepIndex={1}, steps.Count={2}", TrueOrFalse(_running),
            _stepIndex, StepCount());
    if (!_running || !IsStepIndex(_stepIndex)) {
        LogInfo("[Tutorial] OnGridOperation 返回：_running={0}, _stepIndex={1}", TrueOrFalse(_running), _stepIndex);
        return;
    }
    if (IsWaitingToEnter())
        return;
    const Step* step = CurrentStep();
    LogInfo("[Tutorial] 当前步骤类型: {0}", step ? NameOf(step->type) : "");
    const auto expected = step && step->type == StepType::Merge ? TryGetStepArgs(*step) : std::nullopt;
    // An operation lacking a source or destination cell cannot be the merge.
    if (!expected || !operation.Source || !operation.Dest)
        return;

    const auto [a, b] = *expected;
    const Cell source = *operation.Source;
    const Cell dest = *operation.Dest;
    // The direction does not matter: for arguments 8 and 9, merging 8 onto 9 and 9 onto 8 both
    // count.
    const bool match = (source == a && dest == b) || (source == b && dest == a);
    LogInfo("[Tutorial] Merge 检查: 预期=({0},{1})->({2},{3}), 实际=({4},{5})->({6},{7}), 匹配={8}", a.col, a.row,
            b.col, b.row, source.col, source.row, dest.col, dest.row, TrueOrFalse(match));
    if (match) {
        LogInfo("[Tutorial] Merge 匹配成功，准备执行下一步");
        AdvanceToNextStep();
    }
}

void MergeConfigurableTutorial::OnCellClicked(Cell cell) {
    LogInfo("[Tutorial] OnCellClicked 被调用: ({0},{1}), _running={2}, _stepIndex={3}", cell.col, cell.row,
            TrueOrFalse(_running), _stepIndex);
    const Step* step = _running && !IsWaitingToEnter() ? CurrentStep() : nullptr;
    const auto expected = step && step->type == StepType::ProduceTap ? TryGetStepArg(*step, 0) : std::nullopt;
    if (!expected)
        return;
    LogInfo("[Tutorial] ProduceTap 检查: 预期=({0},{1}), 实际=({2},{3}), 匹配={4}", expected->col, expected->row,
            cell.col, cell.row, TrueOrFalse(cell == *expected));
    if (cell == *expected) {
        LogInfo("[Tutorial] ProduceTap 目标被点击，准备执行下一步");
        AdvanceToNextStep();
    }
}

void MergeConfigurableTutorial::OnOrderFirstCompleted(int slot) {
    // The slot is recorded even when no tutorial runs, and a repeated report stops here until
    // BeginTutorial clears the set.
    if (!_completedOrders.insert(slot).second || !_running || !_executor)
        return;
    // _consumedOrderIndex changes only during a CompleteOrder step, as the exchange is not reached
    // otherwise.
    if (CurrentStep() && CurrentStep()->type == StepType::CompleteOrder &&
        std::exchange(_consumedOrderIndex, slot) != slot)
        _executor->OnOrderCompleted(slot, OrdersView());
}

void MergeConfigurableTutorial::OnOrderSlotIssued(int slot) {
    TryResumePausedStepAfterOrderGateEvent();
    // Issuing slot 1 moves a running tutorial to index 4, provided the list has at least five
    // steps. The parked index is dropped first so that a later order event cannot bring the old
    // step back.
    if (slot == 1 && _running && IsStepIndex(TutorialStepIndexOnSecondOrderIssued)) {
        _pausedForEntryGateStepIndex.reset();
        ForceBeginStepAtIndex(TutorialStepIndexOnSecondOrderIssued);
    }
}

void MergeConfigurableTutorial::OnExecutorStepCompleted() {
    if (GameManager::DebugTutorialFlowEnabled())
        LogInfo("[Tutorial] 步骤 {0} 完成", _stepIndex + 1);
    // Reached through a tap on the button or relay that the executor hooked; Merge and ProduceTap
    // steps advance from the handlers above instead.
    AdvanceToNextStep();
}

}  // namespace merge
