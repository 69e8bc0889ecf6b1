#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "merge/model/MergeGrid.h"

namespace merge {

class FingerPointer;
class MergeConfigurableTutorial;
class MergeGridView;
class MergeOrdersView;

/// Puts the merge game together: it makes the board and hands it to the views, issues the first order and starts the
/// tutorial. There is one at a time.
class GameManager final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GameManager>& type);

    static engine::Ref<GameManager> Instance();
    static bool DebugTutorialFlowEnabled();

    const std::shared_ptr<MergeGrid>& Grid() const { return _grid; }
    const std::shared_ptr<MergeGameConfig>& Config() const { return config; }
    engine::Ref<MergeGridView> GridView() const { return gridView; }
    engine::Ref<FingerPointer> SharedFinger() const { return sharedFinger; }

    /// For tools and debugging.
    void ForceBeginNextTutorialStepNow();
    void ForceBeginTutorialClickUI(const std::string& uiObjectName);
    void TriggerTutorialStepAtIndex(int stepIndex);

    void OnWake() override;
    void OnEnable() override;
    void OnStart() override { StartRoutine(Bootstrap()); }

    bool debugTutorialFlow = false;
    std::shared_ptr<MergeGameConfig> config;
    /// A negative one leaves the seeding to the clock.
    int randomSeed = -1;
    engine::Ref<MergeGridView> gridView;
    engine::Ref<MergeOrdersView> ordersView;
    engine::Ref<FingerPointer> sharedFinger;
    /// Anything but a `MergeConfigurableTutorial` is addressed by messages.
    engine::Ref<engine::Component> forcedTutorial;
    bool issueFirstOrderAndBeginTutorialOnStart = true;
    int startupTutorialStepIndex = 0;
    float startupTutorialDelaySeconds = 2;

private:
    engine::Routine Bootstrap();
    engine::Ref<MergeConfigurableTutorial> ResolveMergeConfigurableTutorialForBootstrap() const;
    engine::Ref<engine::Component> FindTutorialTarget() const;

    std::shared_ptr<MergeGrid> _grid;
};

}  // namespace merge
