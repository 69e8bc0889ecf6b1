#pragma once

#include "minigames/TimedMiniGame.h"
#include "minigames/a11/Level.h"

namespace minigames {

/// The make-ten levels, by id.
struct A11Config final : engine::Asset {
    static void Describe(engine::TypeBuilder<A11Config>& type);

    std::vector<engine::Ref<Level>> Leves;
};

/// Runs the make-ten view: it creates the board, and shows its level, score and time.
class UIA11 final : public TimedMiniGame {
public:
    static void Describe(engine::TypeBuilder<UIA11>& type);

    /// A level that cannot be built is logged, and leaves the earlier board as it is.
    void Init(int levelId, LevelCallback onLvComplete, LevelCallback onFail, LevelCallback onClose) override;
    /// For authoring: starts a random level and logs its outcome.
    void TestInit();

    void OnEnable() override { RegisterBoard(); }
    void OnStart() override { RegisterBoard(); }

    std::shared_ptr<A11Config> Config;
    engine::Ref<Level> currentLevel;
    engine::Ref<UIScore> score;
    engine::Ref<UILevel> level;

private:
    void ReplaceLevel(const Level& original, int levelId);
    void RegisterBoard();
    void ShowScore(int removed, int target);

    void OnPaused() override;
    void OnResumed() override;
    void OnTimeUp() override;
    engine::Ref<UITimeCounter> FindCounter() const override;
};

}  // namespace minigames
