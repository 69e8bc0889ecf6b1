/*
 * Plays UIA10 by tapping stacks of plates and checks how food reaches the waiting customers. Lay
 * overwrites level 0 with small orders and stacks, and starts it. A tap books the food at once,
 * but the plate fills only when the food lands, so many checks come in pairs, before and after a
 * wait of 0.4 s. Other tests cover moods, missing data, the places on a plate, the level generator
 * and the cursor.
 */
#include "GameView.h"
#include "engine/core/Time.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "minigames/a10/UICursorFollower.h"

namespace {

// Keeps the config and the queue of the opened game, so that tests can edit levels and read the
// counters.
class FoodServing : public GameView {
protected:
    FoodServing() {
        Open("UIA10");
        config = game.As<UIA10>()->Config;
        queue = game.As<UIA10>()->tracking;
    }

    /// Starts a level with one row of stacks, and waits for its first customer.
    void Lay(const std::vector<FoodRequest>& orders, const std::vector<A10Config::Names>& stacks, int toWin = 9) {
        // Changes the shared config in place, keeping just the background. The default of 9
        // exceeds the number of customers in these tests, so a level is won only where a test asks
        // for fewer.
        LevelConfig& level = *config->Levels[0];
        level = {toWin, 1, level.Bg, {}, {}};
        for (const FoodRequest& order : orders)
            level.Requests.push_back(std::make_shared<FoodRequest>(order));
        // Each list becomes a column with a single row.
        for (const A10Config::Names& stack : stacks)
            level.Foods.push_back({{FoodRowConfig{stack}}});
        Start(0);
        Run(1.05s);
    }

    Ref<UIFoodColumn> Stack(int column) const { return view->GetAllInChildren<UIFoodColumn>().at(column); }
    // The stack must still have a plate.
    void TapStack(int column) const { driver::Tap(Stack(column)->TopDisk()->Owner()); }
    Ref<UIDisk> Plate(int index) const { return queue->Owner().Child(index).Get<UIDisk>(); }

    /// What the first customer plays, in order, over that time.
    std::string Animations(std::chrono::duration<double> time) {
        std::vector<std::string> names;
        // Counts 60 frames to a second, so 3 s are 180 steps. Time passes while it watches, and
        // the next call carries on from there.
        for (int frame = 0; frame < time.count() * 60; ++frame, Step()) {
            const Ref<SkeletonGraphic> customer = view->GetInChildren<SkeletonGraphic>();
            const std::string name = customer ? customer->State()->Current(0)->Animation().name : "gone";
            // Repeats are folded, so a name appears again only after a different one. "gone"
            // stands for no customer at all.
            if (names.empty() || names.back() != name)
                names.push_back(name);
        }
        return Join(names, " ");
    }

    std::shared_ptr<A10Config> config;
    Ref<UITracking> queue;
};

TEST_F(FoodServing, OnlyAWantedTopPlateIsTakenAndGoesToTheFirstWhoWaits) {
    Lay({{"Cat", "corn", 2}, {"Pig", "corn", 1}}, {{"corn", "", "corn", "corn"}, {"sushi", "corn"}});
    Run(3s);
    EXPECT_NEAR(Stack(0)->TopDisk()->Owner().AnchoredPosition().y, 232.7, 0.01);
    // The top plate is sushi, which nobody ordered. The next tap lands on the visible edge of the
    // corn beneath it, which is wanted but not on top, so both plates stay.
    TapStack(1);
    driver::Tap(driver::Spot(Stack(1)->Owner().Child(0)).point - Vec2(0, 30));
    EXPECT_EQ(Stack(1)->Owner().ChildCount(), 2);

    TapStack(0);
    TapStack(0);
    // Two taps complete the first order in the count, while its plate is still empty because the
    // food is in the air.
    EXPECT_EQ(queue->CompleteFoodRequest, 1);
    EXPECT_EQ(Plate(0)->OkCount, 0);
    EXPECT_FALSE(Plate(0)->img_great->IsActive());
    Run(0.4s);
    EXPECT_TRUE(Plate(0)->img_great->IsActive());
    // Places count from 1. A served place loses its material, and the Pig's place still has one.
    EXPECT_FALSE(Plate(0)->GetFoodRectTransform(2)->Get<Image>()->GetMaterial());
    EXPECT_TRUE(Plate(1)->GetFoodRectTransform(1)->Get<Image>()->GetMaterial());
    TapStack(0);
    EXPECT_EQ(queue->CompleteFoodRequest, 2);
}

TEST_F(FoodServing, TheWinWaitsForTheLastFoodWhichAPauseHoldsInTheAir) {
    Lay({{"Cat", "corn", 1}}, {{"corn"}}, 1);
    TapStack(0);
    Step(5);
    game->Pause();
    // Taken after the pause, to compare with the positions 20 s later.
    const Vec3 food = view->Find("fly_food")->Position();
    const Vec3 plate = Plate(0)->Owner().Position();
    EXPECT_EQ(Animations(20s), "finished");
    EXPECT_EQ(view->Find("fly_food")->Position(), food);
    EXPECT_EQ(Plate(0)->Owner().Position(), plate);
    EXPECT_THAT(reports, IsEmpty());
    game->Resume();
    Run(0.4s);
    EXPECT_THAT(reports, ElementsAre("won 0"));
    EXPECT_FALSE(view->Find("fly_food"));
}

TEST_F(FoodServing, ANewLevelRemovesTheFoodInTheAir) {
    Lay({{"Cat", "corn", 1}}, {{"corn"}}, 1);
    TapStack(0);
    // Restarts the level while the food is flying. The same order is laid again, so food left over
    // could win it too early.
    Start(0);
    EXPECT_FALSE(view->Find("fly_food"));
    Run(2s);
    TapStack(0);
    EXPECT_THAT(reports, IsEmpty()) << "the old food must not land in place of the new";
    Run(0.4s);
    EXPECT_THAT(reports, ElementsAre("won 0"));
}

TEST_F(FoodServing, ACustomerGoesThroughAllMoods) {
    Lay({{"Rabbit", "corn", 3}}, {{"corn", "corn", "corn"}});
    EXPECT_EQ(Animations(3s), "appear appear_loop");
    TapStack(0);
    EXPECT_EQ(Animations(8.3s), "happy appear_loop idle_angry angry_loop");
    driver::Screenshot("UIA10-angry");
    TapStack(0);
    // After a treat the customer returns to the loop of its present mood, here the angry one.
    EXPECT_EQ(Animations(0.8s), "happy angry_loop");
    TapStack(0);
    EXPECT_EQ(Animations(4s), "finished finished_loop out gone");
    EXPECT_EQ(queue->FailFoodRequest, 0);
}

TEST_F(FoodServing, AHalfServedCustomerIsMissedAndAngerIgnoresTheTimeScale) {
    Lay({{"Bear", "corn", 2}}, {{"corn"}});
    TapStack(0);
    The<Time>().SetScale(0.5f);
    EXPECT_THAT(Animations(10.7s), testing::EndsWith("idle_angry"));
    // The bar does follow the scale: 10.7 s at half speed are about 5.4 of 15, which leaves 0.64.
    // Another 20 s add 10, past the 15, and the customer is missed with one of two portions
    // served.
    EXPECT_NEAR(view->GetInChildren<UIBar>()->Progress, 1 - 5.4 / 15, 0.02);
    Run(20s);
    EXPECT_THAT(reports, ElementsAre("lost 0"));
    EXPECT_EQ(queue->Owner().ChildCount(), 0);
}

TEST_F(FoodServing, MissingDataIsWarnedAboutAndSkipsOnlyItsOwnPart) {
    // The second order has two faults and so gives two warnings, for its food and its empty
    // customer name.
    Lay({{"Yeti", "corn", 1}, {"", "soup", 1}, {"Cat", "corn", 0}}, {{"corn"}});
    Run(7s);
    EXPECT_THAT(TakeWarnings(), ElementsAre("UITracking cannot find customer spine named Yeti.",
                                            "UIDisk cannot find food sprite named soup.",
                                            "UITracking cannot find customer spine because CustomerSpine is empty.",
                                            "UITracking enqueue failed because required data is missing."));
    // The unknown customer has no figure, yet its order can still be served.
    TapStack(0);
    EXPECT_EQ(queue->CompleteFoodRequest, 1);
}

TEST_F(FoodServing, PlacesLieOnARingAndCountOnce) {
    Lay({{"Cat", "corn", 4}}, {});
    UIDisk& plate = *Plate(0);
    std::vector<std::string> backToFront;
    for (const Ref<Node> place : plate.lst_foods->Children())
        backToFront.push_back(place->Name());
    // Siblings are drawn in order, so the front places come last in the list.
    EXPECT_THAT(backToFront, ElementsAre("food_4", "food_3", "food_1", "food_2"));
    // Both coordinates are -32.53, so the place lies on a diagonal, 32.53 × √2 ≈ 46 from the
    // centre.
    EXPECT_LT(glm::distance(plate.GetFirstFoodRectTransform()->AnchoredPosition(), Vec2(-32.53f)), 0.01f);

    int completions = 0;
    plate.onComplete.Add(nullptr, [&] { ++completions; });
    // 0 and 5 lie outside the places 1 to 4, and the second 1 is a repeat, so three of six calls
    // count.
    for (const int place : {0, 5, 1, 1, 2, 3})
        plate.SetFoodOk(place);
    EXPECT_EQ(plate.OkCount, 3);
    plate.SetFoodOk(4);
    plate.SetFoodOk(4);
    EXPECT_EQ(completions, 1);
}

TEST_F(FoodServing, TheGeneratorStocksWhatItOrdersEvenWithoutCustomersOrBackgrounds) {
    // The repeated food must be listed once, hence size - 1 after the push.
    config->Foods.push_back(config->Foods.front());
    EXPECT_EQ(config->GetValidFoodNames().size(), config->Foods.size() - 1);
    EXPECT_THAT(config->GenerateRequests({"corn"}, 5, 1), IsEmpty());
    config->Spines.clear();
    config->Bgs.clear();
    // The level is random, so the checks are repeated on 20 of them.
    for (int round = 0; round < 20; ++round) {
        config->GenRandomLevel();
        const LevelConfig& level = *config->Levels.at(0);
        const A10Config::Names required = A10Config::GetRequiredFoods(level.Requests);
        A10Config::Names stock;
        for (const FoodColumnConfig& column : level.Foods)
            stock.insert(stock.end(), column.Rows[0].Foods.begin(), column.Rows[0].Foods.end());
        ASSERT_EQ(level.Requests.size(), 18u);
        // Must stop the test on failure, since std::equal below reads as many stock entries as
        // there are required ones. The stock starts with the required foods in order and has
        // extras behind them.
        ASSERT_LT(required.size(), stock.size());
        EXPECT_TRUE(std::equal(required.begin(), required.end(), stock.begin()));
        EXPECT_THAT(stock, testing::Not(testing::Contains("")));
    }
}

TEST_F(FoodServing, TheCursorFollowsTheMouseAndPulses) {
    const Ref<Node> cursor =
        Build(R"({"name": "Cursor", "size": 50, "components": {"Image": {}, "UICursorFollower": {}}})", canvas);
    driver::Tap({100, 200});
    // Three frames after the click the cursor is in place and visibly shrunk; 0.3 s later it is
    // back at exactly full size.
    Step(3);
    EXPECT_LT(glm::distance(driver::Spot(cursor).point, Vec2(100, 200)), 0.1f);
    EXPECT_LT(cursor->LocalScale().x, 0.9f);
    Run(0.3s);
    EXPECT_EQ(cursor->LocalScale(), Vec3(1));
}

}  // namespace
