#pragma once

#include <memory>
#include <optional>
#include <set>

#include "merge/tutorial/TutorialStepExecutor.h"

namespace engine {
class Text;
}

namespace merge {

/// Walks the player through the steps of a `TutorialConfig`. It decides which step is current and when that is done;
/// its executor shows the step. Its code is split in two: the step machine, and what it hears from the game.
class MergeConfigurableTutorial final : public engine::Component {
public:
    using Step = TutorialConfig::Step;

    static constexpr int TutorialStepIndexOnSecondOrderIssued = 4;

    static void Describe(engine::TypeBuilder<MergeConfigurableTutorial>& type);

    /// Lets the first tutorial of the scene hide itself, if it is configured to when an order is submitted.
    static void NotifyOrderSubmitStartedForOptionalEarlyEnd();
    static void TryEndTutorialInLoadedScenes() { NotifyOrderSubmitStartedForOptionalEarlyEnd(); }

    /// Without an order panel it looks for one.
    void Init(std::shared_ptr<const MergeGameConfig> gameConfig, std::shared_ptr<MergeGrid> grid,
              engine::Ref<MergeGridView> gridView, engine::Ref<FingerPointer> sharedFinger,
              engine::Ref<MergeOrdersView> ordersView);

    void BeginTutorial();
    /// A forced step shows its finger without delay, and runs even if it is skippable.
    void ForceBeginStepAtIndex(int index);
    void ForceBeginStepById(int stepId);

    bool IsRunning() const { return _running; }
    int StepCount() const { return config ? static_cast<int>(config->steps.size()) : 0; }
    int GetCurrentStepIndex() const { return _stepIndex; }
    int GetCurrentStepId() const { return CurrentStep() ? CurrentStep()->id : 0; }
    bool CanBeInterruptedBy(int stepId) const;

    void ApplyStepTalkUI(const Step* step) const;
    void HideStepTalkUI() const;

    void OnEnable() override { BindEvents(); }
    void OnDisable() override;

    std::shared_ptr<TutorialConfig> config;
    /// At this step, submitting an order takes the presentation down; the tutorial goes on unseen.
    int hidePresentationOnlyOnFirstOrderSubmitWhenAtStepIndex = -1;
    bool hidePresentationOnlyOnFirstOrderWhenNoPriorOrders = true;
    engine::Ref<FingerPointer> finger;
    engine::Ref<TutorialMask> mask;
    engine::Ref<engine::Node> talkUIRoot;
    engine::Ref<engine::Text> txtTalk;

private:
    bool IsStepIndex(int index) const { return index >= 0 && index < StepCount(); }
    /// Null for an index outside the list, and for a gap in it.
    const Step* StepAt(int index) const;
    const Step* CurrentStep() const { return StepAt(_stepIndex); }
    bool IsWaitingToEnter() const { return _pausedForEntryGateStepIndex == _stepIndex; }
    engine::Ref<MergeOrdersView> OrdersView();
    int SubmittedCount();

    void CreateExecutor();
    void TryInitFromScene();
    void AdvanceToNextStep();
    void BeginCurrentStep(bool forceNoDelay);
    bool MayEnter(const Step& step);
    void TryResumePausedStepAfterOrderGateEvent();
    void TryHidePresentationOnlyOnFirstOrderSubmitIfConfigured();
    /// Hides the step's presentation on an order's submission; the step goes on, unseen.
    void HideTutorialPresentationOnly();
    /// Takes down what the step shows and hooks, and frees the board's input.
    void CleanUpStep();
    void EndTutorial();

    void BindEvents();
    void UnbindEvents();
    void OnGridOperation(const MergeGridOperation& operation);
    void OnCellClicked(Cell cell);
    void OnOrderFirstCompleted(int slot);
    void OnOrdersCommittedForEntryGate(int /*slot*/) { TryResumePausedStepAfterOrderGateEvent(); }
    void OnOrderSlotIssued(int slot);
    void OnExecutorStepCompleted();
    std::optional<Cell> TryGetStepArg(const Step& step, int position) const;
    std::optional<std::pair<Cell, Cell>> TryGetStepArgs(const Step& step) const;

    std::shared_ptr<const MergeGameConfig> _gameConfig;
    std::shared_ptr<MergeGrid> _grid;
    engine::Ref<MergeGridView> _gridView;
    engine::Ref<MergeOrdersView> _ordersView;
    std::unique_ptr<TutorialStepExecutor> _executor;

    int _stepIndex = -1;
    bool _running = false;
    int _consumedOrderIndex = -1;
    std::set<int> _completedOrders;
    std::optional<int> _pausedForEntryGateStepIndex;
};

}  // namespace merge
