/*
 * Assembles the merge game: waking makes the grid and hands it to the views, and starting runs
 * Bootstrap, which issues the first order and then opens the tutorial. The manager that wakes
 * first is kept in ManagerState, and another one waking beside it destroys its own node. The calls
 * that force a tutorial step share the lookups at the end of the startup path: they prefer
 * forcedTutorial, search the scene otherwise, and fall back to messages where the typed class is
 * not at hand.
 */
#include "merge/GameManager.h"

#include "engine/scene/Scene.h"
#include "merge/board/MergeGridView.h"
#include "merge/orders/MergeOrdersView.h"
#include "merge/tutorial/MergeConfigurableTutorial.h"
#include "merge/tutorial/Trace.h"

namespace merge {

using namespace engine;

namespace {

// Shared by the static accessors. The flag is a copy made in OnWake, so changing debugTutorialFlow
// on the manager later does not alter what DebugTutorialFlowEnabled() answers.
struct ManagerState {
    Ref<GameManager> instance;
    bool debugTutorialFlowEnabled = false;
};

}  // namespace

void GameManager::Describe(TypeBuilder<GameManager>& type) {
    type.Base<Component>()
        .Field("debugTutorialFlow", &GameManager::debugTutorialFlow)
        .Field("config", &GameManager::config)
        .Field("randomSeed", &GameManager::randomSeed)
        .Field("gridView", &GameManager::gridView)
        .Field("ordersView", &GameManager::ordersView)
        .Field("sharedFinger", &GameManager::sharedFinger)
        .Field("forcedTutorial", &GameManager::forcedTutorial)
        .Field("issueFirstOrderAndBeginTutorialOnStart", &GameManager::issueFirstOrderAndBeginTutorialOnStart)
        .Field("startupTutorialStepIndex", &GameManager::startupTutorialStepIndex)
        .Field("startupTutorialDelaySeconds", &GameManager::startupTutorialDelaySeconds);
}

Ref<GameManager> GameManager::Instance() {
    return The<ManagerState>().instance;
}

bool GameManager::DebugTutorialFlowEnabled() {
    return The<ManagerState>().debugTutorialFlowEnabled;
}

void GameManager::OnWake() {
    if (Instance()) {
        // The whole node goes, not just this component, and the return keeps the duplicate from
        // replacing the registered instance.
        DestroyNow(Owner());
        return;
    }
    // Set before the config is checked, so Instance() can answer with a manager whose Grid() is
    // null.
    The<ManagerState>() = {this, debugTutorialFlow};
    if (!config) {
        LogError("GameManager: 请在 Inspector 指定 MergeGameConfig。");
        SetEnabled(false);
        return;
    }

    // Zero counts as a fixed seed: -1 gives nullopt, while 0 and 7 are passed on as they are.
    _grid = std::make_shared<MergeGrid>(config, randomSeed >= 0 ? std::optional(randomSeed) : std::nullopt);
    // The board is filled before the views receive it, so their Init already finds items on it.
    _grid->FillRandom();
    if (gridView)
        gridView->Init(config, _grid);
    if (ordersView)
        ordersView->Init(config, _grid, gridView);
    // The two views refer to each other. This second link waits until both have had their Init, so
    // neither is handed an uninitialised partner by it.
    if (gridView)
        gridView->SetOrdersView(ordersView);
    if (forcedTutorial)
        forcedTutorial->Owner().SendMessage("InitFromGameManager", this);
}

void GameManager::OnEnable() {
    if (sharedFinger)
        sharedFinger->Hide();
}

// Runs as a routine from OnStart. The test for _grid covers a manager that stopped in OnWake for
// want of a config.
Routine GameManager::Bootstrap() {
    if (!issueFirstOrderAndBeginTutorialOnStart || !IsEnabled() || !_grid)
        co_return;
    // Issued ahead of the first wait, so the order does not depend on the tutorial delay or on a
    // tutorial being found.
    if (ordersView)
        ordersView->IssueGameplayOrder0();
    // One frame passes even with a delay of 0. The delay itself counts real seconds, so a paused
    // or slowed game does not stretch it.
    co_await NextFrame();
    if (startupTutorialDelaySeconds > 0)
        co_await RealSeconds(startupTutorialDelaySeconds);

    // Looked up after the waits, so a tutorial that joins the scene during them can still be
    // found.
    const Ref<MergeConfigurableTutorial> tutorial = ResolveMergeConfigurableTutorialForBootstrap();
    if (!tutorial) {
        LogWarning(
            "GameManager: 开场引导未启用——场景中未找到 MergeConfigurableTutorial"
            "（未激活物体上的组件不会被场景查找找到，请指定 forcedTutorial）。");
        co_return;
    }
    tutorial->Init(config, _grid, gridView, sharedFinger, ordersView);
    // With 3 steps a start index of 5 becomes 2 and -1 becomes 0. The count is tested first
    // because without steps the upper bound would be -1.
    if (tutorial->StepCount() > 0)
        tutorial->ForceBeginStepAtIndex(Clamp(startupTutorialStepIndex, 0, tutorial->StepCount() - 1));
    else
        LogWarning("GameManager: TutorialConfig.steps 为空，无法开场引导。");
}

// A forcedTutorial of another type casts to an empty reference and is passed over here in favour
// of a scene search; FindTutorialTarget, in contrast, returns it as it is.
Ref<MergeConfigurableTutorial> GameManager::ResolveMergeConfigurableTutorialForBootstrap() const {
    const auto forced = forcedTutorial.As<MergeConfigurableTutorial>();
    return forced ? forced : The<Scene>().FindFirst<MergeConfigurableTutorial>(Search::All);
}

Ref<Component> GameManager::FindTutorialTarget() const {
    return forcedTutorial ? forcedTutorial : Ref<Component>(ResolveMergeConfigurableTutorialForBootstrap());
}

void GameManager::ForceBeginNextTutorialStepNow() {
    if (debugTutorialFlow)
        LogInfo("GameManager: ForceBeginNextTutorialStepNow called.");
    const Ref<Component> target = FindTutorialTarget();
    if (!target) {
        LogWarning(
            "GameManager: ForceBeginNextTutorialStepNow 失败"
            "（未配置 forcedTutorial，且场景中未找到 MergeConfigurableTutorial）。");
        return;
    }
    Node& node = target->Owner();
    if (const auto tutorial = target.As<MergeConfigurableTutorial>()) {
        if (debugTutorialFlow)
            LogInfo(
                "GameManager: invoking MergeConfigurableTutorial.ForceBeginStepAtIndex on {0} "
                "(activeInHierarchy={1}).",
                node.Name(), TrueOrFalse(node.IsActive()));
        // Continues from the running step: at index 2 it asks for 3. Unlike in Bootstrap, the
        // index is not clamped here.
        tutorial->ForceBeginStepAtIndex(tutorial->GetCurrentStepIndex() + 1);
    } else {
        if (debugTutorialFlow)
            LogInfo("GameManager: SendMessage ForceBeginNextStepNow to {} type={}", node.Name(), target->Type().name);
        node.SendMessage("ForceBeginNextStepNow");
    }
}

void GameManager::ForceBeginTutorialClickUI(const std::string& uiObjectName) {
    if (debugTutorialFlow)
        LogInfo("GameManager: ForceBeginTutorialClickUI called ui={}", uiObjectName);
    // The step is sought by the name of a UI object, and the request goes out as a message even to
    // a MergeConfigurableTutorial. Without a target nothing happens.
    if (const Ref<Component> target = FindTutorialTarget())
        target->Owner().SendMessage("ForceBeginClickUIStepByName", uiObjectName);
}

void GameManager::TriggerTutorialStepAtIndex(int stepIndex) {
    LogInfo("[Trigger] 开始查找 MergeConfigurableTutorial，stepIndex={0}...", stepIndex);
    // This branch only chooses the log text; the tutorial that gets the call is resolved anew
    // below.
    if (forcedTutorial.As<MergeConfigurableTutorial>())
        LogInfo("[Trigger] 从 forcedTutorial 找到新版本 tutorial");
    else
        LogInfo("[Trigger] 场景中找到 {0} 个新版本 MergeConfigurableTutorial",
                The<Scene>().FindAll<MergeConfigurableTutorial>(Search::All).size());
    if (const auto tutorial = ResolveMergeConfigurableTutorialForBootstrap()) {
        LogInfo("[Trigger] 调用新版本 ForceBeginStepAtIndex({0})", stepIndex);
        tutorial->ForceBeginStepAtIndex(stepIndex);
        return;
    }

    // Reached only when no typed tutorial was found. A forcedTutorial of another class is taken as
    // it stands, and the loop then changes nothing; otherwise the first component whose registered
    // type name matches wins, since fallback is no longer empty after that.
    Ref<Component> fallback = forcedTutorial;
    for (const Ref<Component> component : The<Scene>().FindAll<Component>(Search::All)) {
        if (!fallback && component->Type().name == "MergeConfigurableTutorial") {
            LogInfo("[Trigger] 找到旧版本 tutorial（通过类型名称）");
            fallback = component;
        }
    }
    if (!fallback) {
        LogError(
            "[Trigger] 失败：未找到任何 MergeConfigurableTutorial（新旧版本都未找到）！"
            "请检查场景中是否有 Tutorial 组件。");
        return;
    }
    LogInfo("[Trigger] 调用旧版本 SendMessage ForceBeginStepAtIndex({0})", stepIndex);
    fallback->Owner().SendMessage("ForceBeginStepAtIndex", stepIndex);
}

}  // namespace merge
