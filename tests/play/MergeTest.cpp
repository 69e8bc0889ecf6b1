#include "engine/ui/Text.h"
#include "merge/Boards.h"
#include "merge/Player.h"
#include "merge/story/MergeGameplayStoryController.h"
#include "play/Game.h"
#include "play/MergePlayer.h"

namespace {

using namespace engine;
using namespace support;
using namespace support::driver;
using merge::GameManager;
using player::IsShown;

class MergeKitchen : public Game {
protected:
    void Enter() {
        Tap("MergeCard");
        ASSERT_TRUE(Shows("Drag the croissant"));
    }

    void Leave() {
        Tap("MergeUI/HomeButton");
        Step(2);
        ASSERT_FALSE(GameManager::Instance());
    }

    /// Keeps the tutorial's mask out of the way, and lays the first order's items on the board.
    static void SkipToServing() {
        Find("Tutorial").SetActive(false);
        GameManager::Instance()->Grid()->SetCell({2, 4}, 3);
        GameManager::Instance()->Grid()->SetCell({3, 4}, 4);
        driver::Step();
    }
};

TEST_F(MergeKitchen, IsPlayedFromTheHomeScreenToTheLastBiteAndBack) {
    Play();
    Enter();
    std::vector<std::string> talk;
    player::PlayThrough([&](const std::string& stage) {
        Screenshot("merge-" + stage);
        if (IsShown("Talk"))
            talk.push_back(stage);
    });
    EXPECT_THAT(talk, testing::ElementsAre("start", "producer", "order", "serve", "dessert"));
    EXPECT_EQ(GameManager::Instance()->ordersView->GetSubmittedCount(), 2);
    EXPECT_EQ(Find("Diner").Get<SkeletonGraphic>()->State()->Current(0)->Animation().name, "idle5");
    EXPECT_FALSE(Find("EatTarget").Get<Text>()->IsEnabled());
    Leave();
    EXPECT_TRUE(IsShown("MergeCard"));
}

TEST_F(MergeKitchen, StartsCleanAfterBeingClosedInTheMiddleOfThings) {
    const std::function<void()> interruptions[] = {
        [] {
            Press("Cell_2_4", 1);
            MoveTo("Cell_3_4", 1);
        },
        [] {
            SkipToServing();
            Tap("BtnAccomplish");
            driver::Run(0.2s);
            EXPECT_TRUE(IsShown("OrderFly"));
        },
        [] {
            SkipToServing();
            Tap("BtnAccomplish");
            driver::Run(1.3s);
            EXPECT_EQ(GameManager::Instance()->ordersView->GetSubmittedCount(), 1);
        },
    };
    Play();
    Enter();
    const boards::Rows start = boards::RowsOf(*GameManager::Instance()->Grid());
    const auto graphics = std::ssize(The<Scene>().FindAll<Graphic>());
    for (const auto& interrupt : interruptions) {
        interrupt();
        Leave();
        Enter();
        EXPECT_EQ(std::ssize(The<Scene>().FindAll<Graphic>()), graphics);
        if (&interrupt == interruptions)
            driver::Release(1);
        Run(3s);
        EXPECT_EQ(boards::RowsOf(*GameManager::Instance()->Grid()), start);
        EXPECT_FALSE(GameManager::Instance()->ordersView->IsOrderSlotIssued(1));
    }
}

TEST_F(MergeKitchen, QuickTapsOnServeServeOnceAndShowTheOrderServedUntilItLeaves) {
    Play();
    Enter();
    player::PlayToTheFirstServe();
    const Spot serve = Find("BtnAccomplish");
    std::vector<std::string> seen;
    for (int frame = 0; frame < 240; ++frame) {
        if (frame < 18 && frame % 6 == 0)
            Press(serve);
        else if (frame < 18 && frame % 6 == 1)
            driver::Release();
        else
            Step();
        std::string shown;
        for (const auto row : The<Scene>().FindAll<merge::MergeOrderRowUI>())
            if (row->Owner().IsActive() && row->Owner().LocalScale().x > 0) {
                shown += row->Owner().Name() + ":";
                for (const auto cell : row->Owner().GetAllInChildren<merge::MergeOrderItemCell>())
                    shown += cell->check->IsActive() ? "v" : "-";
            }
        if (seen.empty() || seen.back() != shown)
            seen.push_back(shown);
    }
    EXPECT_THAT(seen, testing::ElementsAre("OrderRow:vv", "", "OrderRow (slot1):--"));
    EXPECT_EQ(GameManager::Instance()->ordersView->GetSubmittedCount(), 1);
}

}  // namespace
