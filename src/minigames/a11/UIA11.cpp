/*
 * Connects the make-ten board to its view. Init finds the level template for an id, and
 * ReplaceLevel clones it under the view, wires its callbacks to the score and to EndGame, and
 * starts the countdown. Pausing, resuming and running out of time are passed on to the board,
 * which keeps its own state for them. Widgets that are not assigned are looked up when they are
 * first needed.
 */
#include "minigames/a11/UIA11.h"

namespace minigames {

using namespace engine;

void A11Config::Describe(TypeBuilder<A11Config>& type) {
    type.Field("Leves", &A11Config::Leves);
}

void UIA11::Describe(TypeBuilder<UIA11>& type) {
    type.Base<MiniGame>()
        .Field("Config", &UIA11::Config)
        .Field("currentLevel", &UIA11::currentLevel)
        .Field("timeCouter", &UIA11::timeCouter)
        .Field("score", &UIA11::score)
        .Field("level", &UIA11::level);
}

void UIA11::Init(int levelId, LevelCallback onLvComplete, LevelCallback onFail, LevelCallback onClose) {
    // The callbacks are handed on before the template is looked up, so this happens even if none
    // is found.
    BeginLevel(std::move(onLvComplete), std::move(onFail), std::move(onClose));
    const Ref<Level> original = FindLevelTemplate(Config ? &Config->Leves : nullptr, levelId,
                                                  {.noConfig = "UIA11 missing A11Config.",
                                                   .outOfRange = "UIA11 level id {0} is out of range.",
                                                   .emptyEntry = "UIA11 level prefab at id {0} is null."});
    if (original) {
        ReplaceLevel(*original, levelId);
        BindExitButton();
    }
}

void UIA11::ReplaceLevel(const Level& original, int levelId) {
    // The old countdown stops before the boards change, so it does not run on against the new one.
    StopCountdown();
    if (currentLevel)
        DiscardLevel(currentLevel->Owner());
    currentLevel = Clone(original, Owner());
    currentLevel->Owner().SetName("Level");
    // The board reports its progress inside this call, so ShowScore already runs here, before the
    // level number and the countdown are set.
    currentLevel->Init(
        levelId, [this](int id) { EndGame(Result::Completed, id); }, [this](int id) { EndGame(Result::Failed, id); },
        [this](int removed, int target) { ShowScore(removed, target); });

    if (!level)
        level = FindWidget<UILevel>(Owner(), {"UILevel"});
    if (level)
        level->SetLevel(levelId);
    StartCountdown(currentLevel->TimeoutSeconds());
    // A Timeout of -5 is read as 0 seconds, and such a level fails at once. This has to follow the
    // board's Init, since End reports nothing before it.
    if (currentLevel->TimeoutSeconds() == 0)
        OnTimeUp();
}

void UIA11::ShowScore(int removed, int target) {
    if (!score)
        score = FindWidget<UIScore>(Owner(), {"UIScore"});
    if (score)
        score->SetScore(removed, target);
}

void UIA11::RegisterBoard() {
    // Adopts a board that already sits under the view, found by the same name that ReplaceLevel
    // gives its clone.
    if (!currentLevel)
        currentLevel = FindWidget<Level>(Owner(), {"Level"});
    if (currentLevel)
        currentLevel->RegisterCells();
}

Ref<UITimeCounter> UIA11::FindCounter() const {
    return FindWidget<UITimeCounter>(Owner(), {"UITimeCouter"});
}

void UIA11::OnPaused() {
    if (currentLevel)
        currentLevel->Pause();
}

void UIA11::OnResumed() {
    if (currentLevel)
        currentLevel->Resume();
}

void UIA11::OnTimeUp() {
    // If the board has already ended, End ignores this, so a late timeout cannot follow a win.
    if (currentLevel)
        currentLevel->FailByTimeout();
}

void UIA11::TestInit() {
    Init(
        The<Random>().Range(0, Config ? static_cast<int>(Config->Leves.size()) : 0),
        [](int id) { LogInfo("关卡{0}通关", id); }, [](int id) { LogInfo("关卡{0}失败", id); },
        [](int id) { LogInfo("关卡{0}关闭", id); });
}

}  // namespace minigames
