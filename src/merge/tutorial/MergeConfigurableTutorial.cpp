/*
 * Runs the tutorial as a machine over an index into config->steps. BeginTutorial or a forced start
 * sets the index, and BeginCurrentStep then hands the step to the executor, passes over a gap in
 * the list, ends the tutorial, or parks the step when its order gate is shut. A finished step
 * comes back through AdvanceToNextStep, and an order event retries a parked one through
 * TryResumePausedStepAfterOrderGateEvent. Init has to supply the grid, views and finger before a
 * step can run; BeginCurrentStep fetches them from the scene's GameManager when there is no
 * executor yet.
 */
#include "merge/tutorial/MergeConfigurableTutorial.h"

#include "engine/core/Strings.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "merge/GameManager.h"
#include "merge/Views.h"
#include "merge/board/InputGate.h"
#include "merge/board/MergeGridView.h"
#include "merge/orders/MergeOrdersView.h"
#include "merge/tutorial/Trace.h"

namespace merge {

using namespace engine;

void MergeConfigurableTutorial::Describe(TypeBuilder<MergeConfigurableTutorial>& type) {
    using Self = MergeConfigurableTutorial;
    type.Base<Component>()
        .Field("config", &Self::config)
        .Field("hidePresentationOnlyOnFirstOrderSubmitWhenAtStepIndex",
               &Self::hidePresentationOnlyOnFirstOrderSubmitWhenAtStepIndex)
        .Field("hidePresentationOnlyOnFirstOrderWhenNoPriorOrders",
               &Self::hidePresentationOnlyOnFirstOrderWhenNoPriorOrders)
        .Field("finger", &Self::finger)
        .Field("mask", &Self::mask)
        .Field("talkUIRoot", &Self::talkUIRoot)
        .Field("txtTalk", &Self::txtTalk)
        .Message<&Self::ForceBeginStepAtIndex>("ForceBeginStepAtIndex");
}

void MergeConfigurableTutorial::Init(std::shared_ptr<const MergeGameConfig> gameConfig, std::shared_ptr<MergeGrid> grid,
                                     Ref<MergeGridView> gridView, Ref<FingerPointer> sharedFinger,
                                     Ref<MergeOrdersView> ordersView) {
    LogInfo("[Tutorial] Init 被调用: gameConfig={}, grid={}, gridView={}, finger={}, ordersView={}",
            Presence(gameConfig), Presence(grid), Presence(gridView), Presence(sharedFinger),
            ordersView ? "注入" : "查找");
    // The handlers have to come off the old grid and views while the fields still refer to them;
    // after the assignments below, UnbindEvents would only reach the new ones.
    UnbindEvents();
    _gameConfig = std::move(gameConfig);
    _grid = std::move(grid);
    _gridView = gridView;
    _ordersView = ordersView;
    finger = sharedFinger;
    // Called for its side effect: it fills _ordersView when none was passed in, so that BindEvents
    // can hook the panel.
    OrdersView();
    BindEvents();
    CreateExecutor();
}

void MergeConfigurableTutorial::OnDisable() {
    UnbindEvents();
    if (_executor)
        _executor->Cleanup();
}

void MergeConfigurableTutorial::CreateExecutor() {
    LogInfo("[Tutorial] CreateExecutor 被调用，mask={}", Presence(mask));
    // The old executor's routine runs on this component and uses the executor, so it has to be
    // stopped before the executor is replaced.
    if (_executor)
        _executor->Cleanup();
    _executor = std::make_unique<TutorialStepExecutor>(*this, _gameConfig, _grid, _gridView, finger, mask);
    _executor->OnStepCompleted.Add<&MergeConfigurableTutorial::OnExecutorStepCompleted>(this);
    LogInfo("[Tutorial] TutorialStepExecutor 创建完成");
}

void MergeConfigurableTutorial::TryInitFromScene() {
    LogInfo("[Tutorial] TryInitFromScene 被调用，尝试从 GameManager 获取依赖...");
    const Ref<GameManager> game = The<Scene>().FindFirst<GameManager>();
    if (!game) {
        LogWarning("[Tutorial] 无法从场景获取 GameManager");
        return;
    }
    LogInfo("[Tutorial] 找到 GameManager，通过反射获取依赖...");
    LogInfo("[Tutorial] 反射获取结果: grid={}, gameConfig={}, gridView={}, finger={}, ordersView={}",
            Presence(game->Grid()), Presence(game->config), Presence(game->gridView), Presence(game->sharedFinger),
            Presence(game->ordersView));
    Init(game->config, game->Grid(), game->gridView, game->sharedFinger, game->ordersView);
}

Ref<MergeOrdersView> MergeConfigurableTutorial::OrdersView() {
    if (!_ordersView) {
        const auto panels = The<Scene>().FindAll<MergeOrdersView>(Search::All);
        const auto onCanvas = std::ranges::find_if(panels, [](Ref<MergeOrdersView> panel) {
            return static_cast<bool>(panel->Owner().GetInParents<Canvas>());
        });
        // Prefers a panel that sits under a Canvas and otherwise takes the first one found. With
        // no panel at all the field stays null and the next call searches again.
        if (!panels.empty())
            _ordersView = onCanvas == panels.end() ? panels.front() : *onCanvas;
    }
    return _ordersView;
}

// With no panel the count is 0, which keeps a step that asks for one or more submitted orders
// waiting.
int MergeConfigurableTutorial::SubmittedCount() {
    return OrdersView() ? _ordersView->GetSubmittedCount() : 0;
}

const TutorialConfig::Step* MergeConfigurableTutorial::StepAt(int index) const {
    if (!IsStepIndex(index))
        return nullptr;
    const std::optional<Step>& step = config->steps[index];
    return step ? &*step : nullptr;
}

bool MergeConfigurableTutorial::CanBeInterruptedBy(int /*stepId*/) const {
    // The step id plays no part. An idle tutorial can be interrupted, a running one only at a
    // skippable step or with its index outside the list; at a gap in the list the answer is false.
    return !_running || !IsStepIndex(_stepIndex) || (CurrentStep() && CurrentStep()->skippable);
}

void MergeConfigurableTutorial::BeginTutorial() {
    if (_running)
        return;
    if (StepCount() == 0) {
        LogWarning("[Tutorial] 无法开始：配置为空");
        return;
    }
    if (!_executor)
        TryInitFromScene();
    _running = true;
    // From -1 the advance lands on index 0, and because the skipping loop needs an index of at
    // least 0, a skippable first step is still shown.
    _stepIndex = _consumedOrderIndex = -1;
    _completedOrders.clear();
    AdvanceToNextStep();
}

void MergeConfigurableTutorial::ForceBeginStepAtIndex(int index) {
    LogInfo("[Tutorial] ForceBeginStepAtIndex({0}) 被调用，_running={1}，_stepIndex={2}", index, TrueOrFalse(_running),
            _stepIndex);
    if (StepCount() == 0) {
        LogError("[Tutorial] ForceBeginStepAtIndex 失败：config 或 steps 为 null");
    } else if (!IsStepIndex(index)) {
        LogError("[Tutorial] ForceBeginStepAtIndex 失败：索引 {0} 越界（0..{1}）", index, StepCount() - 1);
    } else {
        // Also starts a tutorial that was not running. The order gate still applies, so a forced
        // step may be parked by BeginCurrentStep.
        _running = true;
        _stepIndex = index;
        BeginCurrentStep(true);
    }
}

void MergeConfigurableTutorial::ForceBeginStepById(int stepId) {
    LogInfo("[Tutorial] ForceBeginStepById 被调用，stepId={0}，config={1}，steps={2}", stepId, Presence(config),
            config ? fmt::format("{0} 步", StepCount()) : "null");
    if (StepCount() == 0) {
        LogError("[Tutorial] 失败：config 或 steps 为 null");
        return;
    }
    std::vector<std::string> ids;
    // The first step with the id wins if several share it. The ids passed on the way are gathered
    // for the error message.
    for (int index = 0; index < StepCount(); ++index) {
        const Step* step = StepAt(index);
        if (step && step->id == stepId) {
            LogInfo("[Tutorial] 找到步骤 ID {0} 在索引 {1}，准备执行", stepId, index);
            ForceBeginStepAtIndex(index);
            return;
        }
        ids.push_back(step ? std::to_string(step->id) : "null");
    }
    LogError("[Tutorial] 未找到步骤 ID: {0}。现有步骤: {1}", stepId, Join(ids, ", "));
}

void MergeConfigurableTutorial::AdvanceToNextStep() {
    LogInfo("[Tutorial] AdvanceToNextStep 被调用，_running={0}, _stepIndex={1}", TrueOrFalse(_running), _stepIndex);
    if (!_running)
        return;
    int next = _stepIndex + 1;
    // Passes over a run of skippable steps: from index 1, with 2 and 3 skippable, next becomes 4,
    // and a list of four steps ends there. A gap or the end of the list stops the loop, as StepAt
    // returns null for both.
    while (_stepIndex >= 0 && StepAt(next) && StepAt(next)->skippable)
        ++next;
    if (next >= StepCount()) {
        EndTutorial();
        return;
    }
    _stepIndex = next;
    BeginCurrentStep(false);
}

void MergeConfigurableTutorial::BeginCurrentStep(bool forceNoDelay) {
    LogInfo("[Tutorial] BeginCurrentStep 被调用，_stepIndex={0}，config.steps.Count={1}，forceNoDelay={2}", _stepIndex,
            config ? std::to_string(StepCount()) : "", TrueOrFalse(forceNoDelay));
    if (!_executor) {
        LogInfo("[Tutorial] _executor 为 null，尝试从场景初始化...");
        TryInitFromScene();
    }

    const Step* step = CurrentStep();
    if (!_executor) {
        LogError("[Tutorial] 无法初始化 _executor，步骤无法执行");
    } else if (!IsStepIndex(_stepIndex)) {
        LogInfo("[Tutorial] _stepIndex ({0}) 超出范围，结束引导", _stepIndex);
        EndTutorial();
    } else if (!step) {
        LogInfo("[Tutorial] 步骤 {0} 为 null，跳到下一步", _stepIndex);
        // The recursion ends, since each advance raises the index until a step is found or the
        // list runs out.
        AdvanceToNextStep();
    } else if (MayEnter(*step)) {
        _pausedForEntryGateStepIndex.reset();
        LogInfo("[Tutorial] 开始执行步骤 {0}/{1}: {2}", _stepIndex + 1, StepCount(), NameOf(step->type));
        // Execute does its own cleanup, but only CleanUpStep also releases the InputGate.
        CleanUpStep();
        _executor->Execute(*step, forceNoDelay);
    } else {
        // While this equals _stepIndex, grid operations and cell clicks do not advance the
        // tutorial.
        _pausedForEntryGateStepIndex = _stepIndex;
        LogInfo(
            "[Tutorial] 步骤 id={0} idx={1} 暂不进入：提交数={2}；asset deferSlot={3}；minSub={4}；MergeOrdersView={5}",
            step->id, _stepIndex, SubmittedCount(), step->deferStepUntilIssuedSlotIndex,
            step->minSubmittedOrderCountToEnter, OrdersView() ? OrdersView()->Owner().Name() : "null");
        CleanUpStep();
        TryResumePausedStepAfterOrderGateEvent();
    }
}

bool MergeConfigurableTutorial::MayEnter(const Step& step) {
    // Both gates must be open. With a minimum of 2, one submitted order is too few; a slot index
    // below 0 means no slot gate, while 0 or more needs a panel that has issued that slot.
    if (step.minSubmittedOrderCountToEnter > 0 && SubmittedCount() < step.minSubmittedOrderCountToEnter)
        return false;
    return step.deferStepUntilIssuedSlotIndex < 0 ||
           (OrdersView() && _ordersView->IsOrderSlotIssued(step.deferStepUntilIssuedSlotIndex));
}

void MergeConfigurableTutorial::TryResumePausedStepAfterOrderGateEvent() {
    if (!_pausedForEntryGateStepIndex || !_running)
        return;
    const int waiting = *_pausedForEntryGateStepIndex;
    if (!IsStepIndex(waiting)) {
        _pausedForEntryGateStepIndex.reset();
    } else if (StepAt(waiting) && MayEnter(*StepAt(waiting))) {
        _pausedForEntryGateStepIndex.reset();
        _stepIndex = waiting;
        BeginCurrentStep(true);
    }
}

void MergeConfigurableTutorial::NotifyOrderSubmitStartedForOptionalEarlyEnd() {
    if (const auto tutorial = The<Scene>().FindFirst<MergeConfigurableTutorial>(Search::All))
        tutorial->TryHidePresentationOnlyOnFirstOrderSubmitIfConfigured();
}

void MergeConfigurableTutorial::TryHidePresentationOnlyOnFirstOrderSubmitIfConfigured() {
    // The default of -1 matches no step. With the prior-order flag set, the panel's count must
    // still be 0 at this moment, so the call has to come before the order is counted.
    if (_running && _stepIndex >= 0 && _stepIndex == hidePresentationOnlyOnFirstOrderSubmitWhenAtStepIndex &&
        (!hidePresentationOnlyOnFirstOrderWhenNoPriorOrders || SubmittedCount() == 0))
        HideTutorialPresentationOnly();
}

void MergeConfigurableTutorial::HideTutorialPresentationOnly() {
    CleanUpStep();
}

void MergeConfigurableTutorial::CleanUpStep() {
    if (_executor)
        _executor->Cleanup();
    The<InputGate>().SetLocked(false);
    The<InputGate>().ClearAllowed();
}

void MergeConfigurableTutorial::EndTutorial() {
    _running = false;
    _pausedForEntryGateStepIndex.reset();
    CleanUpStep();
    // CleanUpStep reaches the talk panel through the executor, so without one the panel is hidden
    // here.
    HideStepTalkUI();
}

void MergeConfigurableTutorial::ApplyStepTalkUI(const Step* step) const {
    if (!step || IsBlankText(step->talkText)) {
        HideStepTalkUI();
    } else if (!txtTalk || !talkUIRoot) {
        LogWarning(
            "[Tutorial] TutorialConfig 步骤配置了 talkText，"
            "但未在 MergeConfigurableTutorial 上指定 Talk 面板 talkUIRoot 与 txtTalk。");
    } else {
        txtTalk->SetText(step->talkText);
        talkUIRoot->SetActive(true);
    }
}

void MergeConfigurableTutorial::HideStepTalkUI() const {
    Show(talkUIRoot, false);
}

}  // namespace merge
