#pragma once

#include "minigames/MiniGame.h"
#include "minigames/a10/UIFoodArea.h"
#include "minigames/a10/UITracking.h"

namespace minigames {

/// Runs the food-serving view: it sends the customers in, flies tapped food to them, and ends the level when enough
/// are served or too many missed.
class UIA10 final : public MiniGame {
public:
    static void Describe(engine::TypeBuilder<UIA10>& type);

    /// A level that cannot be built is logged and fails, and the view is left empty.
    void Init(int level, LevelCallback onCompleted, LevelCallback onFail, LevelCallback onClose) override;
    /// True when a customer takes the plate's food.
    bool HandleFoodClicked(engine::Ref<UIDisk> disk);
    /// For authoring: starts a random level and logs its outcome.
    void Test();

    void OnUpdate() override;

    std::shared_ptr<A10Config> Config;
    engine::Ref<UIFoodArea> area;
    engine::Ref<UITracking> tracking;
    engine::Ref<engine::Image> img_bg;
    float spawnInterval = 2;
    float flyFoodDuration = 0.35f;

private:
    void ClearLevel();
    std::shared_ptr<LevelConfig> FindLevel() const;
    /// Playing, not paused and not ended, with a level built.
    bool IsLevelInPlay() const { return IsPlaying() && currentConfig && tracking; }
    void SpawnWhenDue();
    /// No result is reported while food is in the air.
    void TryEndGame();
    void PlayFoodFlyAnimation(const UIDisk& source, engine::Ref<UIDisk> target, int place,
                              const engine::Tween::Callback& onLanded);

    void OnPaused() override;
    void OnResumed() override;
    int ExitArgument() const override { return currentLevel; }

    int currentLevel = -1;
    std::shared_ptr<LevelConfig> currentConfig;
    std::size_t nextRequestIndex = 0;
    float spawnTimer = 0;
    int pendingFlyAnimations = 0;
    std::vector<engine::Ref<engine::Node>> _flyingFoods;
};

}  // namespace minigames
