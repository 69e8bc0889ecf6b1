#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "play/Game.h"
#include "support/MiniGamePlayer.h"

namespace {

using namespace engine;
using namespace minigames;
using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;

class MiniGames : public Game, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        Play();
        The<Random>().Seed(1);
    }

    void OpenFromHome(int level) {
        driver::Run(0.5s);
        driver::Tap(GetParam() + "Card");
        ASSERT_TRUE(Shows(fmt::format("第{}关", level + 1)));
    }

    static Ref<MiniGame> Controller() { return The<Scene>().FindFirst<MiniGame>(); }

    /// What the scripts have said of this game's results by the time that a dialog would be up.
    std::vector<std::string> Results() {
        driver::Run(1s);
        std::vector<std::string> results;
        for (const std::string& line : TakeLog())
            if (line.starts_with(GetParam() + " ") && !Contains(line, "target progress"))
                results.push_back(line.substr(GetParam().size() + 1));
        return results;
    }
};

INSTANTIATE_TEST_SUITE_P(, MiniGames, testing::Values("UIA10", "UIA11", "UIA12"),
                         [](const auto& name) { return name.param; });

TEST_P(MiniGames, EveryLevelIsWonFromTheHomeScreen) {
    OpenFromHome(0);
    for (int level = 0; level < 3; ++level) {
        ASSERT_TRUE(Shows(fmt::format("第{}关", level + 1)));
        if (const Ref<UIA10> serving = Controller().As<UIA10>()) {
            const LevelConfig& goal = *serving->Config->Levels.at(level);
            EXPECT_TRUE(
                Shows(fmt::format("Serve {}, miss fewer than {}<", goal.WinCountRequest, goal.FailCountRequest)));
        }
        player::Win(*Controller(), level);
        ASSERT_THAT(Results(), ElementsAre(fmt::format("level {} {}", level, level < 2 ? "won" : "finished")));
        if (level == 0)
            driver::Screenshot(GetParam() + "-won");
        driver::Tap(level < 2 ? "Buttons/Next" : "Buttons/Home");
    }
    EXPECT_THAT(Results(), ElementsAre("closed"));
    EXPECT_FALSE(Controller());
    EXPECT_TRUE(Shows("Q U I L L A B A N"));
}

TEST_P(MiniGames, TheResultDialogIgnoresTheTapsOfItsFirstMoment) {
    OpenFromHome(0);
    player::Win(*Controller(), 0);
    const CanvasGroup& dialog = *driver::Find("Result").Get<CanvasGroup>();
    while (dialog.Alpha() == 0)
        driver::Step();
    // A player who goes on tapping the game presses nothing until the dialog has been seen for about half a second.
    const driver::Spot again = driver::Find("Buttons/Again");
    const double shown = The<Time>().UnscaledNow();
    while (The<Time>().UnscaledNow() - shown < 0.45) {
        driver::Tap(again);
        ASSERT_TRUE(Controller()->IsEnded()) << The<Time>().UnscaledNow() - shown << " s after it showed";
    }
    driver::Run(0.1s);
    driver::Tap(again);
    EXPECT_FALSE(Controller()->IsEnded());
}

TEST_P(MiniGames, ProgressIsKeptAndALevelIsPausedLostTriedAgainAndLeft) {
    OpenFromHome(0);
    player::Win(*Controller(), 0);
    Play();
    OpenFromHome(1);

    Engine::Current().SetPaused(true);
    EXPECT_TRUE(Controller()->IsPaused());
    Engine::Current().SetPaused(false);
    player::PlayToEnd(Controller());
    EXPECT_THAT(Results(), ElementsAre("level 1 lost"));
    driver::Screenshot(GetParam() + "-lost");

    driver::Tap("Again");
    EXPECT_FALSE(Controller()->IsPaused());
    Lua("require('Game/MiniGame').Controller().onGameExit:AddListener(function() print('" + GetParam() +
        " left') end)");
    driver::Tap("BtnExit");
    EXPECT_THAT(Results(), ElementsAre("left", "closed"));
    EXPECT_FALSE(Controller());
}

/// Those whose first level is played against the clock.
class TimedMiniGames : public MiniGames {};

INSTANTIATE_TEST_SUITE_P(, TimedMiniGames, testing::Values("UIA11"), [](const auto& name) { return name.param; });

// The game sleeps between the seconds of the counter, and the frame that ends the last sleep loses the level: the
// dialog still waits its moment before it shows, and then its own before it takes a tap.
TEST_P(TimedMiniGames, TheDialogAfterTheTimeRanOutInASleepTakesItsFullDelay) {
    OpenFromHome(0);
    const Ref<MiniGame> controller = Controller();
    Engine& engine = Engine::Current();
    while (!controller->IsEnded()) {
        const double due = engine.SecondsToNextFrame();
        // As the window's loop does, whose sleeps end a little late.
        const float idle = due > 0 ? static_cast<float>(std::min(due, 1.0)) + 0.002f : 0;
        engine.Step(FrameTime + idle, idle);
    }
    const double lost = The<Time>().UnscaledNow();
    const CanvasGroup& dialog = *driver::Find("Result").Get<CanvasGroup>();
    while (dialog.Alpha() == 0)
        driver::Step();
    EXPECT_NEAR(The<Time>().UnscaledNow() - lost, 0.45, 2 * FrameTime) << "before the dialog shows";
    while (!dialog.blocksRaycasts)
        driver::Step();
    EXPECT_NEAR(The<Time>().UnscaledNow() - lost, 0.95, 2 * FrameTime) << "before it takes a tap";
    EXPECT_THAT(Results(), ElementsAre("level 0 lost"));
}

}  // namespace
