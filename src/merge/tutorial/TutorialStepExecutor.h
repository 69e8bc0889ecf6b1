#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/PointerEvent.h"
#include "merge/model/MergeGrid.h"
#include "merge/tutorial/FingerPointer.h"
#include "merge/tutorial/TutorialConfig.h"
#include "merge/tutorial/TutorialMask.h"

namespace engine {
class Button;
}

namespace merge {

class MergeConfigurableTutorial;
class MergeGridView;
class MergeOrdersView;

/// Lets the tutorial hear the clicks on a node that has no button.
class TutorialClickRelay final : public engine::Component, public engine::PointerClickHandler {
public:
    void OnPointerClick(const engine::PointerEvent&) override { Clicked(); }

    engine::Event<> Clicked;
};

/// A cell number of a tutorial step on that board; without one, on a board of the default width.
Cell IndexToCell(int cellNumber, const MergeGrid* grid);

/// Puts up the mask and the finger for one step at a time, and hears the click that ends a step of the UI.
class TutorialStepExecutor final : public engine::Object {
public:
    using Step = TutorialConfig::Step;

    /// All but the tutorial may be missing.
    TutorialStepExecutor(MergeConfigurableTutorial& tutorial, std::shared_ptr<const MergeGameConfig> config,
                         std::shared_ptr<const MergeGrid> grid, engine::Ref<MergeGridView> gridView,
                         engine::Ref<FingerPointer> finger, engine::Ref<TutorialMask> mask);

    void Execute(const Step& step, bool forceNoDelay);
    /// Takes down the presentation and the hook, and stops whatever still waits to put them up.
    void Cleanup();
    /// Points at the accomplish button of that slot, whenever it is shown.
    void OnOrderCompleted(int slot, engine::Ref<MergeOrdersView> ordersView);
    /// Whether both cells are on the board and hold an item.
    bool IsMergeTargetsValid(Cell a, Cell b) const;

    engine::Event<> OnStepCompleted;

private:
    using NodeRef = engine::Ref<engine::Node>;

    void ExecuteMergeStep(const Step& step, float delay);
    void ExecuteProduceTapStep(const Step& step, float delay);
    void ExecuteClickUIStep(const Step& step, float delay);
    void ExecuteCompleteOrderStep() const;

    NodeRef TryGetCellRect(Cell cell) const;
    static NodeRef FindUIRect(const std::string& name);
    engine::Routine DelayedShowFinger(float delay, std::function<void()> show);
    engine::Routine WaitAndPointToCell(Cell cell, float delay);
    engine::Routine WaitAndPointToUI(std::string name, float delay);
    engine::Routine PointToButtonWhileShown(NodeRef button);
    void HideFingerAndMask() const;

    void HookUI(const engine::Node& target);
    void UnhookUI();
    void PointAndArm(NodeRef target);
    void OnUIClicked();

    MergeConfigurableTutorial& _tutorial;
    std::shared_ptr<const MergeGameConfig> _config;
    std::shared_ptr<const MergeGrid> _grid;
    engine::Ref<MergeGridView> _gridView;
    engine::Ref<FingerPointer> _finger;
    engine::Ref<TutorialMask> _mask;

    engine::RoutineHandle _delayCo;
    engine::Ref<engine::Button> _currentButton;
    engine::Ref<TutorialClickRelay> _currentRelay;
    bool _uiArmed = false;
    std::int64_t _uiArmedFrame = -999;
};

}  // namespace merge
