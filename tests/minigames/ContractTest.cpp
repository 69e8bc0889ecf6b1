/*
 * Holds three minigames to one contract: how levels are won, lost, paused, left and replaced, and
 * which reports result. The parameterised tests run the same script on each game, with branches
 * where the games differ. The rest cover the authoring hooks and levels that cannot be built.
 * Callbacks that start a level or destroy the view in the middle of a call get particular
 * attention.
 */
#include "GameView.h"
#include "engine/render/Screen.h"

namespace {

// The constructor opens the game that the parameter names, so a test body starts with a view but
// no level.
class EveryGame : public GameView, public testing::WithParamInterface<std::string> {
protected:
    EveryGame() { Open(GetParam()); }
};

// The parameter itself serves as the test name's suffix, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(, EveryGame, testing::Values("UIA10", "UIA11", "UIA12"),
                         [](const auto& name) { return name.param; });

TEST_P(EveryGame, ShippedLevelsCanBeWonInAnyWindow) {
    const Vec2i windows[] = {{900, 1200}, {450, 800}, {540, 1200}};
    for (int level = 0; level < 3; ++level) {
        // Resized before Start, so the level is built for this window; each level gets a different
        // shape.
        The<Screen>().Resize(windows[level].x, windows[level].y);
        Start(level);
        Run(GetParam() == "UIA10" ? 5s : 1s);
        driver::Screenshot(fmt::format("{}-level{}", GetParam(), level));
        player::Win(*game, level);
        // Resuming and running on after the win shows that the result is reported just once and
        // that the game ends up paused.
        game->Resume();
        Run(20s);
        EXPECT_THAT(TakeReports(), ElementsAre(fmt::format("won {}", level)));
        EXPECT_TRUE(game->IsPaused());
    }
    EXPECT_THAT(TakeWarnings(), IsEmpty());
}

TEST_P(EveryGame, IsLostByWaitingButNotWhilePausedOrHidden) {
    // Without a level there is nothing to pause.
    game->Pause();
    EXPECT_FALSE(game->IsPaused());
    Start(1);
    Run(2s);
    game->ResetGame();
    // The last wait shows that 100 s are enough to lose, so silence here and after hiding means
    // that the clock stood still. Showing the view again does not resume it.
    Run(100s);
    game->Resume();
    view->SetActive(false);
    view->SetActive(true);
    Run(100s);
    EXPECT_THAT(reports, IsEmpty());

    game->Resume();
    Run(100s);
    EXPECT_THAT(reports, ElementsAre("lost 1"));
}

TEST_P(EveryGame, TheExitEventComesOnceALevelAndTheCallbackWithEveryClick) {
    // UIA10 passes the level's id to the callback, the other two pass 0.
    const std::string closed = GetParam() == "UIA10" ? "closed 2" : "closed 0";
    Start(1);
    // Replacing level 1 reports nothing; the exit event below belongs to level 2.
    Start(2);
    driver::Tap(game->BtnExit->Owner());
    driver::Tap(game->BtnExit->Owner());
    EXPECT_TRUE(game->IsPaused());
    EXPECT_THAT(TakeReports(), ElementsAre("exit", closed, closed));

    Start(0);
    // Destroying the view during a level raises the exit event but not the close callback.
    DestroyNow(view);
    EXPECT_THAT(reports, ElementsAre("exit"));
}

TEST_P(EveryGame, AResultMayStartAnotherLevelOrDestroyTheView) {
    const auto destroy = [&](int id) {
        Report("lost")(id);
        DestroyNow(view);
    };
    const auto again = [&](int id) {
        Report("lost")(id);
        // Runs inside the loss callback of level 1, so Init must cope with being called before the
        // ended level has returned.
        game->Init(2, nullptr, destroy, nullptr);
    };
    game->Init(1, nullptr, again, nullptr);
    player::PlayToEnd(game);
    Run(1s);
    EXPECT_THAT(reports, ElementsAre("lost 1", "lost 2", "exit"));
}

TEST_P(EveryGame, AWinMayDestroyTheViewUnderTheFinger) {
    // The win callback reports nothing itself, so the exit event of the destroyed view is all that
    // is left.
    game->Init(
        0, [&](int) { DestroyNow(view); }, Report("lost"), nullptr);
    Step();
    player::Win(*game, 0);
    Run(1s);
    EXPECT_THAT(reports, ElementsAre("exit"));
}

TEST_F(GameView, TheAuthoringHooksStartALevelAndLogItsEnd) {
    const auto leave = [&] {
        Step();
        driver::Tap(game->BtnExit->Owner());
        DestroyNow(view);
    };
    Open("UIA10");
    game.As<UIA10>()->Test();
    UITracking& queue = *game.As<UIA10>()->tracking;
    queue.TestEnqueue();
    for (int place = 0; place < 3; ++place)
        queue.TestUpdateFoodRequest();
    EXPECT_EQ(queue.CompleteFoodRequest, 1);
    leave();
    Open("UIA11");
    game.As<UIA11>()->TestInit();
    leave();
    Open("UIA12");
    game.As<UIA12>()->TestInit();
    leave();
    // The first hook may start any of three levels, hence the pattern; the other two start level
    // 0.
    EXPECT_THAT(TakeLog(), ElementsAre(testing::MatchesRegex("关卡[0-2]关闭"), "关卡0关闭", "lv=0 关闭"));
}

TEST_F(GameView, ALevelThatCannotBeBuiltIsLogged) {
    // Expects exactly one error, and the given reports, from a start that fails.
    const auto expect = [&](int levelId, const std::string& error, std::vector<std::string> results) {
        Start(levelId);
        Run(2s);
        EXPECT_THAT(TakeErrors(), ElementsAre(error));
        EXPECT_EQ(TakeReports(), results) << error;
    };
    Open("UIA10");
    Start(0);
    // UIA10 and UIA12 remove the old level and report a failed start as a loss. UIA11 only logs it
    // and keeps its level, which `board` checks after four failures.
    expect(3, "UIA10 init failed: level 3 was not found.", {"lost 3"});
    EXPECT_FALSE(view->GetInChildren<UIDisk>());
    // The config goes last, since the earlier cases still need it.
    game.As<UIA10>()->Config = nullptr;
    expect(0, "UIA10 init failed: Config is missing.", {"lost 0"});

    Open("UIA11");
    Start(0);
    const Ref<Level> board = game.As<UIA11>()->currentLevel;
    expect(-1, "UIA11 level id -1 is out of range.", {});
    expect(3, "UIA11 level id 3 is out of range.", {});
    game.As<UIA11>()->Config->Leves[1] = nullptr;
    expect(1, "UIA11 level prefab at id 1 is null.", {});
    game.As<UIA11>()->Config = nullptr;
    expect(0, "UIA11 missing A11Config.", {});
    EXPECT_TRUE(board);

    Open("UIA12");
    Start(0);
    expect(3, "UIA12 init failed: level prefab '3' was not found.请在A12Config的Levels中添加对应关卡预制体",
           {"lost 3"});
    EXPECT_FALSE(view->GetInChildren<A12LevelConfig>(Search::All));
    game.As<UIA12>()->Config->Levels.clear();
    expect(0, "UIA12 init failed: no levels configured.", {"lost 0"});
    game.As<UIA12>()->Config = nullptr;
    expect(0, "UIA12 init failed: Config is missing.", {"lost 0"});
}

TEST_F(GameView, AFailureFromInsideInitMayStartAnotherLevelOrDestroyTheView) {
    for (const std::string name : {"UIA10", "UIA11", "UIA12"}) {
        Open(name);
        // UIA11 does not report a missing level as lost, so it gets a level 3 whose time is up at
        // once.
        if (const Ref<UIA11> makeTen = game.As<UIA11>())
            makeTen->Config->Leves.push_back(
                Original(R"({"name": "Level", "components": {"Level": {"Timeout": 0}}})").Get<Level>());
        game->Init(
            3, nullptr, [&](int) { Start(0); }, nullptr);
        // No frame passes after Init, so level 0 must have begun inside the callback.
        player::Win(*game, 0);
        game->Init(
            3, nullptr, [&](int) { DestroyNow(view); }, nullptr);
        Step();
        EXPECT_THAT(TakeReports(), ElementsAre("won 0", "exit")) << name;
        // Both attempts at the missing level 3 log an error; UIA11 has that level and logs none.
        EXPECT_EQ(TakeErrors().size(), name == "UIA11" ? 0u : 2u);
    }
}

}  // namespace
