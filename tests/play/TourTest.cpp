#include "play/Game.h"
#include "play/MergePlayer.h"
#include "support/MiniGamePlayer.h"

namespace {

using namespace engine;
using namespace support;

/// A new player's way through the whole game, with a picture of every screen.
class Tour : public Game, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    void Look(const std::string& name) {
        driver::Screenshot(
            fmt::format("tour-{}x{}-{:02}-{}", environment.width, environment.height, ++_pictures, name));
    }

private:
    int _pictures = 0;
};

INSTANTIATE_TEST_SUITE_P(, Tour, testing::Values(std::pair(540, 1200), std::pair(450, 800), std::pair(900, 1200)),
                         [](const auto& size) { return fmt::format("{}x{}", size.param.first, size.param.second); });

TEST_P(Tour, FromTheConsentToTheResultOfEveryGame) {
    std::tie(environment.width, environment.height) = GetParam();
    Launch();
    The<Logger>().printing = false;
    ASSERT_TRUE(Shows("Agree"));
    Look("consent");
    driver::Tap("Agree");
    ASSERT_TRUE(Shows("加载中"));
    Look("loading");
    ASSERT_TRUE(Logs("home screen shown"));
    Look("home");

    driver::Tap("MergeCard");
    ASSERT_TRUE(Shows("Drag the croissant"));
    player::PlayThrough([this](const std::string& stage) { Look("merge-" + stage); });
    driver::Tap("MergeUI/HomeButton");

    for (const std::string game : {"UIA10", "UIA11", "UIA12"}) {
        driver::Run(0.5s);
        driver::Tap(game + "Card");
        ASSERT_TRUE(Shows("第1关"));
        driver::Run(3s);
        Look(game);
        player::Win(*The<Scene>().FindFirst<minigames::MiniGame>(), 0);
        ASSERT_TRUE(Logs(game + " level 0 won"));
        driver::Run(1.5s);
        Look(game + "-result");
        driver::Tap("Buttons/Home");
    }
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());
}

}  // namespace
