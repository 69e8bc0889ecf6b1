/*
 * Plays the game as a new player would, from the consent through the merge game to three mini
 * games, at four screen sizes. Each stop is photographed, and its simple images are checked for
 * distortion. Every tap waits for a text or log line that shows the step before it is done, so the
 * order of the steps matters.
 */
#include "engine/ui/Image.h"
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
        for (const Ref<Image> image : The<Scene>().FindAll<Image>()) {
            if (!image->IsActiveAndEnabled() || !image->GetSprite() || image->GetImageType() != ImageType::Simple)
                continue;
            const Vec2 shown = image->Owner().Size() * Vec2(image->Owner().WorldScale());
            const Vec2 drawn = image->GetSprite()->NativeSize();
            // Compares proportions and not sizes. A 100 by 50 sprite shown at 200 by 100 gives 1;
            // shown at 200 by 110 it gives 1.82 / 2 = 0.91, which is more than 3 percent off.
            const float stretch = (shown.x / shown.y) / (drawn.x / drawn.y);
            if (std::abs(stretch - 1) > 0.03f)
                ADD_FAILURE() << name << ": " << image->Owner().Path() << " is stretched " << stretch;
        }
    }

private:
    // Numbers the picture files, so that they sort in the order of the tour.
    int _pictures = 0;
};

INSTANTIATE_TEST_SUITE_P(, Tour,
                         testing::Values(std::pair(540, 1200), std::pair(450, 800), std::pair(900, 1200),
                                         std::pair(1200, 700)),
                         [](const auto& size) { return fmt::format("{}x{}", size.param.first, size.param.second); });

TEST_P(Tour, FromTheConsentToTheResultOfEveryGame) {
    // The size has to be set before the launch, which starts the game with it.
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
    const float home = driver::Spot("MergeUI/HomeButton").point.x;
    // Columns 0 and 6 lie six cells apart, so a sixth of their distance is the width of one cell.
    const float left = driver::Spot("Cell_0_0").point.x, pitch = (driver::Spot("Cell_6_0").point.x - left) / 6;
    EXPECT_LT(std::abs(home - left), pitch) << "the way home stands above the board's first column";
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
