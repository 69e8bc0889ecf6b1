#pragma once

#include "minigames/TimedMiniGame.h"
#include "minigames/a12/A12Config.h"
#include "minigames/a12/A12UICellContainer.h"

namespace minigames {

/// Runs the sliding-merge view: it creates the level, and holds the merges and moves against its target.
class UIA12 final : public TimedMiniGame {
public:
    static void Describe(engine::TypeBuilder<UIA12>& type);

    /// A level that cannot be built is logged and fails, and the view is left without one.
    void Init(int levelId, LevelCallback onLvCompeted, LevelCallback onFail, LevelCallback onClose) override;
    /// For authoring: starts a random level and logs its outcome.
    void TestInit();

    std::shared_ptr<A12Config> Config;

private:
    /// Where the level lies among the view's children; -1 without one.
    int LevelSiblingIndex() const;
    void RemoveLevel();
    void CreateLevel(const A12LevelConfig& original);

    void OnCellMerged(engine::Ref<A12UICell> cell);
    void OnStepUsed();
    std::string TargetText() const;
    std::string StepsText() const;
    void LogProgress(const std::string& progress) const;

    void OnPaused() override;
    void OnResumed() override;
    void OnTimeUp() override { EndGame(Result::Failed, _currentLevelId); }
    engine::Ref<UITimeCounter> FindCounter() const override;

    engine::Ref<A12LevelConfig> _currentLevel;
    engine::Ref<engine::Node> _currentLevelObject;
    engine::Ref<A12UICellContainer> _currentCellContainer;
    int _currentLevelId = 0;
    int _currentMergeCount = 0;
    int _currentStepUsed = 0;
};

}  // namespace minigames
