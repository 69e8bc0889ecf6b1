/*
 * Shows one step at a time with the finger, the mask and the talk panel. Execute clears the
 * previous step and acts by step type; the routine, held in _delayCo, waits for its target or
 * delay before the finger appears. For UI targets the order is hook, point, arm, and a counted
 * click raises OnStepCompleted, which the tutorial answers by advancing. Merge and ProduceTap
 * steps raise nothing here: the tutorial itself listens to the board for them. A CompleteOrder
 * step shows its button once OnOrderCompleted is called.
 */
#include "merge/tutorial/TutorialStepExecutor.h"

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "merge/board/MergeGridView.h"
#include "merge/orders/MergeOrdersView.h"
#include "merge/tutorial/MergeConfigurableTutorial.h"

namespace merge {

using namespace engine;

namespace {

// Used by IndexToCell when there is no grid to ask.
constexpr int DefaultColumns = 7;
constexpr float SlideSeconds = 0.5f;
constexpr float PauseAfterSlide = 0.2f;

}  // namespace

Cell IndexToCell(int cellNumber, const MergeGrid* grid) {
    return CellOfKey(cellNumber, grid ? grid->Columns() : DefaultColumns);
}

TutorialStepExecutor::TutorialStepExecutor(MergeConfigurableTutorial& tutorial,
                                           std::shared_ptr<const MergeGameConfig> config,
                                           std::shared_ptr<const MergeGrid> grid, Ref<MergeGridView> gridView,
                                           Ref<FingerPointer> finger, Ref<TutorialMask> mask)
    : _tutorial(tutorial),
      _config(std::move(config)),
      _grid(std::move(grid)),
      _gridView(gridView),
      _finger(finger),
      _mask(mask) {}

void TutorialStepExecutor::Execute(const Step& step, bool forceNoDelay) {
    // Must precede ApplyStepTalkUI, because Cleanup also hides the talk panel.
    Cleanup();
    _tutorial.ApplyStepTalkUI(&step);
    const float delay = forceNoDelay ? 0 : step.fingerDelaySeconds;
    switch (step.type) {
        case StepType::Merge: return ExecuteMergeStep(step, delay);
        case StepType::ProduceTap: return ExecuteProduceTapStep(step, delay);
        case StepType::ClickUI: return ExecuteClickUIStep(step, delay);
        case StepType::CompleteOrder: return ExecuteCompleteOrderStep();
    }
}

void TutorialStepExecutor::Cleanup() {
    // Stopped first, since a routine still waiting would later bring the finger back or arm a
    // button.
    _delayCo.Stop();
    UnhookUI();
    HideFingerAndMask();
    _tutorial.HideStepTalkUI();
}

void TutorialStepExecutor::HideFingerAndMask() const {
    if (_finger)
        _finger->Hide();
    if (_mask)
        _mask->Hide();
}

void TutorialStepExecutor::ExecuteMergeStep(const Step& step, float delay) {
    const auto numbers = TryGetArgs(step);
    if (!numbers) {
        LogWarning("[Tutorial] Merge 步骤参数不足，需要 [cellAIndex, cellBIndex]");
        return;
    }
    if (!_gridView) {
        LogError("[Tutorial] _gridView 为 null，无法执行 Merge 步骤。请确保 Tutorial 已正确初始化。");
        return;
    }
    const Cell a = IndexToCell(numbers->first, _grid.get());
    const Cell b = IndexToCell(numbers->second, _grid.get());
    const Ref<Node> rectA = TryGetCellRect(a);
    const Ref<Node> rectB = TryGetCellRect(b);
    if (!rectA || !rectB) {
        LogWarning("[Tutorial] 找不到 Merge 目标格子: ({0},{1}) 或 ({2},{3})", a.col, a.row, b.col, b.row);
        return;
    }
    // The mask comes up at once; only the finger waits for the delay.
    if (_mask)
        _mask->SetTwoTargets(rectA, rectB);
    // The nodes are captured by value because the routine may call this after the method has
    // returned. One cycle takes 0.7 seconds: 0.5 of travel and 0.2 of waiting at b.
    const auto slide = [this, rectA, rectB] {
        _finger->SetRepeatBetween(rectA, rectB, SlideSeconds, PauseAfterSlide, 0);
    };
    _delayCo = _tutorial.StartRoutine(DelayedShowFinger(delay, slide));
}

// Unlike a Merge step, which gives up when a cell has no node, this one waits in its routine until
// the cell's node is there and active.
void TutorialStepExecutor::ExecuteProduceTapStep(const Step& step, float delay) {
    const std::optional<int> number = TryGetArg(step, 0);
    if (!number)
        LogWarning("[Tutorial] ProduceTap 步骤参数不足，需要 [cellIndex]");
    else if (!_gridView)
        LogError("[Tutorial] _gridView 为 null，无法执行 ProduceTap 步骤。请确保 Tutorial 已正确初始化。");
    else
        _delayCo = _tutorial.StartRoutine(WaitAndPointToCell(IndexToCell(*number, _grid.get()), delay));
}

void TutorialStepExecutor::ExecuteClickUIStep(const Step& step, float delay) {
    // Copied into a string, so the routine's name does not depend on the step's arguments staying
    // alive.
    const std::string name(GetArgString(step, 0));
    if (name.empty())
        LogWarning("[Tutorial] ClickUI 步骤参数不足，需要 [uiObjectName]");
    else if (!_finger)
        LogError("[Tutorial] _finger 为 null，无法执行 ClickUI 步骤。请确保 Tutorial 已正确初始化。");
    else
        _delayCo = _tutorial.StartRoutine(WaitAndPointToUI(name, delay));
}

// Only checks its dependencies; nothing is pointed at until OnOrderCompleted finds an active
// button for the slot.
void TutorialStepExecutor::ExecuteCompleteOrderStep() const {
    if (!_grid || !_config)
        LogError("[Tutorial] _grid 或 _config 为 null，无法执行 CompleteOrder 步骤。请确保 Tutorial 已正确初始化。");
}

void TutorialStepExecutor::OnOrderCompleted(int slot, Ref<MergeOrdersView> ordersView) {
    const Ref<MergeOrderRowUI> row = ordersView ? ordersView->GetRowUI(slot) : nullptr;
    const Ref<Node> button = row ? row->GetAccomplishButtonRect() : nullptr;
    if (!button || !button->IsActive())
        return;
    _delayCo.Stop();
    _delayCo = _tutorial.StartRoutine(PointToButtonWhileShown(button));
}

bool TutorialStepExecutor::IsMergeTargetsValid(Cell a, Cell b) const {
    const auto holdsItem = [this](Cell cell) {
        return _grid->InBounds(cell) && _grid->GetCell(cell) != MergeGrid::Empty;
    };
    return _grid && holdsItem(a) && holdsItem(b);
}

Ref<Node> TutorialStepExecutor::TryGetCellRect(Cell cell) const {
    return _gridView ? _gridView->TryGetCellRect(cell) : nullptr;
}

Ref<Node> TutorialStepExecutor::FindUIRect(const std::string& name) {
    const Ref<Node> node = The<Scene>().Find(name);
    // An inactive node counts as not found, so WaitAndPointToUI goes on waiting until it is shown.
    return node && node->HasRect() && node->IsActive() ? node : nullptr;
}

Routine TutorialStepExecutor::DelayedShowFinger(float delay, std::function<void()> show) {
    if (delay > 0)
        co_await RealSeconds(delay);
    // Checked after the wait, as the finger may have gone meanwhile; show relies on it.
    if (_finger)
        show();
}

Routine TutorialStepExecutor::WaitAndPointToCell(Cell cell, float delay) {
    while (!TryGetCellRect(cell) || !TryGetCellRect(cell)->IsActive())
        co_await NextFrame();
    const Ref<Node> target = TryGetCellRect(cell);
    if (_mask)
        _mask->SetTarget(target);
    const auto point = [this, target] { _finger->PointTo(target); };
    co_await DelayedShowFinger(delay, point);
}

Routine TutorialStepExecutor::WaitAndPointToUI(std::string name, float delay) {
    while (!FindUIRect(name))
        co_await NextFrame();
    const Ref<Node> target = FindUIRect(name);
    if (_mask)
        _mask->SetTarget(target);
    // Hooked before the delay but not yet armed, so a tap during the delay does not complete the
    // step.
    HookUI(*target);
    if (delay > 0)
        co_await RealSeconds(delay);
    PointAndArm(target);
}

// A drag that began before the mask came up can still undo the order. The mask must then give the board back.
Routine TutorialStepExecutor::PointToButtonWhileShown(Ref<Node> button) {
    // The loop ends when the reference to the button goes empty. Each time the button is shown
    // again, it is masked, hooked and armed anew.
    while (button) {
        if (_mask)
            _mask->SetTarget(button);
        HookUI(*button);
        PointAndArm(button);
        while (button && button->IsActive())
            co_await NextFrame();
        HideFingerAndMask();
        while (button && !button->IsActive())
            co_await NextFrame();
    }
}

void TutorialStepExecutor::HookUI(const Node& target) {
    UnhookUI();
    _currentButton = target.Get<Button>();
    // The relay serves only nodes without a Button, so one tap is not heard twice.
    _currentRelay = _currentButton ? nullptr : target.Get<TutorialClickRelay>();
    if (_currentButton)
        _currentButton->onClick.Add<&TutorialStepExecutor::OnUIClicked>(this);
    if (_currentRelay)
        _currentRelay->Clicked.Add<&TutorialStepExecutor::OnUIClicked>(this);
}

void TutorialStepExecutor::UnhookUI() {
    if (const Ref<Button> button = std::exchange(_currentButton, nullptr))
        button->onClick.RemoveOwnedBy(*this);
    if (const Ref<TutorialClickRelay> relay = std::exchange(_currentRelay, nullptr))
        relay->Clicked.RemoveOwnedBy(*this);
    _uiArmed = false;
}

void TutorialStepExecutor::PointAndArm(Ref<Node> target) {
    if (_finger)
        _finger->PointTo(target);
    _uiArmed = true;
    // With arming at frame 100, clicks in frames 100 and 101 are ignored and 102 is the first that
    // counts.
    _uiArmedFrame = The<Time>().Frame();
}

void TutorialStepExecutor::OnUIClicked() {
    // The tap that led to this step must not end it as well.
    if (!_uiArmed || The<Time>().Frame() <= _uiArmedFrame + 1)
        return;
    // Disarmed before the event goes out, so a second click cannot complete the step again.
    _uiArmed = false;
    OnStepCompleted();
}

}  // namespace merge
