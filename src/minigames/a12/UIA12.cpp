/*
 * Runs one level of the sliding-merge game from a template to its result. Init clears the previous
 * level, clones the chosen one and subscribes to its cell container, whose events drive the merge
 * and step counters. A merge can complete the level and a step can fail it, both through EndGame.
 * RemoveLevel undoes what CreateLevel sets up and resets the counters, so it has to come first.
 */
#include "minigames/a12/UIA12.h"

#include "engine/core/Random.h"

namespace minigames {

using namespace engine;

void UIA12::Describe(TypeBuilder<UIA12>& type) {
    type.Base<MiniGame>().Field("Config", &UIA12::Config).Field("UITimeCounter", &UIA12::timeCouter);
}

void UIA12::Init(int levelId, LevelCallback onLvCompeted, LevelCallback onFail, LevelCallback onClose) {
    BeginLevel(std::move(onLvCompeted), std::move(onFail), std::move(onClose));
    _currentLevelId = levelId;
    // Read before RemoveLevel discards the old level, so that the new one can take the same place
    // among the siblings.
    const int siblingIndex = LevelSiblingIndex();
    RemoveLevel();

    const std::string_view notFound =
        "UIA12 init failed: level prefab '{0}' was not found.请在A12Config的Levels中添加对应关卡预制体";
    const Ref<A12LevelConfig> original = FindLevelTemplate(Config ? &Config->Levels : nullptr, levelId,
                                                           {.noConfig = "UIA12 init failed: Config is missing.",
                                                            .noLevels = "UIA12 init failed: no levels configured.",
                                                            .outOfRange = notFound,
                                                            .emptyEntry = notFound});
    // The callbacks are already stored by BeginLevel at this point, so a missing template is
    // reported as a failed level.
    if (!original) {
        EndGame(Result::Failed, levelId);
        return;
    }
    CreateLevel(*original);
    // The counter is shown only for levels with a time limit. Fractions round up, so a Timeout of
    // 30.2 counts as 31 seconds.
    if (const Ref<UITimeCounter> counter = Counter())
        counter->Owner().SetActive(_currentLevel->TimeoutSeconds() > 0);
    StartCountdown(_currentLevel->TimeoutSeconds());
    if (siblingIndex >= 0)
        _currentLevelObject->SetSiblingIndex(siblingIndex);
    BindExitButton();
}

int UIA12::LevelSiblingIndex() const {
    if (_currentLevelObject && _currentLevelObject->Parent() == &Owner())
        return _currentLevelObject->SiblingIndex();
    // Also finds a level among the children that was not created by CreateLevel; -1 means there is
    // none, and Init then leaves the clone where it was added.
    for (int i = 0; i < Owner().ChildCount(); ++i)
        if (Owner().Child(i).Get<A12LevelConfig>())
            return i;
    return -1;
}

void UIA12::RemoveLevel() {
    StopCountdown();
    // The fields are emptied as they are read, and the handlers are removed before the level goes,
    // so the old grid can no longer change the counters.
    if (const Ref<A12UICellContainer> grid = std::exchange(_currentCellContainer, nullptr)) {
        grid->CellMerged.RemoveOwnedBy(*this);
        grid->StepUsed.RemoveOwnedBy(*this);
    }
    if (const Ref<Node> level = std::exchange(_currentLevelObject, nullptr))
        DiscardLevel(*level);
    // Goes backwards so that taking a child out does not shift the ones still to be visited.
    for (int i = Owner().ChildCount() - 1; i >= 0; --i)
        if (Owner().Child(i).Get<A12LevelConfig>())
            DiscardLevel(Owner().Child(i));
    _currentLevel = nullptr;
    _currentMergeCount = _currentStepUsed = 0;
}

void UIA12::CreateLevel(const A12LevelConfig& original) {
    _currentLevel = Clone(original, Owner());
    _currentLevelObject = _currentLevel->Owner();
    _currentLevelObject->SetActive(true);
    _currentCellContainer = _currentLevelObject->GetInChildren<A12UICellContainer>(Search::All);
    // A level without a container still runs, but reports neither merges nor steps.
    if (_currentCellContainer) {
        _currentCellContainer->CellMerged.Add<&UIA12::OnCellMerged>(this);
        _currentCellContainer->StepUsed.Add<&UIA12::OnStepUsed>(this);
    }
}

void UIA12::OnCellMerged(Ref<A12UICell> cell) {
    // Merges that arrive once the level has ended are ignored, so EndGame is not called again from
    // here.
    if (!IsPlaying() || !_currentLevel || !cell)
        return;
    const A12LevelConfig& target = *_currentLevel;
    bool reached = false;
    // Count needs the exact level, while Level and Step accept a higher one: with a target of 4, a
    // new level 5 cell completes those but adds nothing to the count. A Count of 0 or less is
    // treated as 1.
    if (target.TargetType == TargetEnum::Count && cell->Level == target.TargetLevel) {
        const int need = std::max(target.Count, 1);
        reached = ++_currentMergeCount >= need;
        LogProgress(fmt::format("{0}/{1}", _currentMergeCount, need));
    } else if (target.TargetType == TargetEnum::Level || target.TargetType == TargetEnum::Step) {
        reached = cell->Level >= target.TargetLevel;
        const std::string progress = fmt::format("当前合成等级={0}/{1}", cell->Level, target.TargetLevel);
        LogProgress(target.TargetType == TargetEnum::Step ? progress + ", " + StepsText() : progress);
    }
    if (reached)
        EndGame(Result::Completed, _currentLevelId);
}

void UIA12::OnStepUsed() {
    if (!IsPlaying() || !_currentLevel || _currentLevel->TargetType != TargetEnum::Step)
        return;
    ++_currentStepUsed;
    LogProgress(StepsText());
    // With a Step of 3, two moves leave the level running and the third fails it. The container
    // raises this event only for a move to another slot without a merge, so a merge costs no step.
    if (_currentLevel->Step > 0 && _currentStepUsed >= _currentLevel->Step)
        EndGame(Result::Failed, _currentLevelId);
}

std::string UIA12::TargetText() const {
    const A12LevelConfig& target = *_currentLevel;
    if (target.TargetType == TargetEnum::Count)
        return fmt::format("目标类型=Count, 目标等级={0}, 目标数量={1}", target.TargetLevel, std::max(target.Count, 1));
    if (target.TargetType == TargetEnum::Step)
        return fmt::format("目标类型=Step, 目标等级={0}, 步数限制={1}", target.TargetLevel, target.Step);
    // LogProgress is called for Count, Level and Step targets only, so this last form stands for
    // Level. Its callers have checked _currentLevel, which is dereferenced here without a test.
    return fmt::format("目标类型=Level, 目标等级={0}", target.TargetLevel);
}

std::string UIA12::StepsText() const {
    // A limit shown as 0 means that steps are unlimited.
    return fmt::format("已用步数={0}/{1}", _currentStepUsed, std::max(_currentLevel->Step, 0));
}

void UIA12::LogProgress(const std::string& progress) const {
    Log(LogLevel::Info,
        fmt::format("{0} level {1} target progress: target=({2}), progress=({3})", "UIA12", _currentLevelId,
                    TargetText(), progress),
        this);
}

Ref<UITimeCounter> UIA12::FindCounter() const {
    return FindWidget<UITimeCounter>(Owner(), {"UITimeCouter", "UITimeCounter"});
}

void UIA12::OnPaused() {
    if (_currentCellContainer)
        _currentCellContainer->PauseInteraction();
}

void UIA12::OnResumed() {
    if (_currentCellContainer)
        _currentCellContainer->ResumeInteraction();
}

void UIA12::TestInit() {
    Init(
        The<Random>().Range(0, Config ? static_cast<int>(Config->Levels.size()) : 0),
        [](int id) { LogInfo("lv={0} ok", id); }, [](int id) { LogInfo("lv={0} fail", id); },
        [](int id) { LogInfo("lv={0} 关闭", id); });
}

}  // namespace minigames
