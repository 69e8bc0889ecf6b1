/*
 * Follows orders from being issued, through the flight of their items, to their removal from the
 * board, and then the story that reacts to submitted orders. The order tests switch the story off
 * and record the panel's events as words, so that order and repetition can be compared as one
 * string. The story tests keep it running and read which animation each skeleton plays. Both
 * prepare the game while it is inactive and wake it with `Open`, because fields have to be changed
 * before that.
 */
#include "engine/ui/Button.h"
#include "merge/MergeWorld.h"
#include "merge/story/MergeGameplayStoryController.h"
#include "merge/story/RewardUISpineController.h"

namespace {

using namespace boards;
using namespace engine;
using namespace merge;
using namespace support;
using namespace support::driver;
using player::IsShown;
using testing::ElementsAre;

class MergeOrders : public MergeWorld {
protected:
    /// Without the story, and noting the panel's events.
    void Start(const Rows& rows, bool rowForEachSlot = true) {
        Prepare(rows);
        form->Get<MergeGameplayStoryController>()->SetEnabled(false);
        orders->cloneRowsForActiveSlots = rowForEachSlot;
        // Builds a listener that ignores whatever arguments its event passes and only appends its
        // word, so one helper fits events of different signatures.
        const auto note = [this](const char* text) { return [this, text](auto...) { heard.emplace_back(text); }; };
        orders->onOrderProgressIncreased.Add(nullptr, note("progress"));
        orders->OrderFirstCompleted.Add(nullptr, note("complete"));
        orders->AllOrdersFirstCompleted.Add(nullptr, note("all"));
        orders->OrderSlotIssued.Add(nullptr, note("issued"));
        orders->onOrderFinished.Add(nullptr, note("flown"));
        orders->OrderCommittedAfterConsume.Add(nullptr, note("committed"));
        orders->onOrderSubmitted.Add(nullptr, note("submitted"));
        Open();
    }

    void Issue(int slot, std::vector<int> types) {
        orders->SetOrderDefinition(slot, {std::move(types)});
        Step();
    }

    // Empties the record as it returns it, so each check sees only the events since the previous
    // one.
    std::string Heard() { return Join(std::exchange(heard, {}), " "); }

    std::vector<std::string> heard;
};

TEST_F(MergeOrders, ProgressIsAnnouncedEachTimeButCompletionOnce) {
    Start({"1 2 2 2B"});
    Issue(0, {2, 3, 2});
    // Two of the three slots are met by the two open 2s, hence two announcements of progress. The
    // 3 is missing, so nothing is complete.
    EXPECT_EQ(Heard(), "progress progress issued");
    EXPECT_TRUE(IsShown("ItemCell (2)/Check") && !IsShown("ItemCell (1)/Check") && !IsShown("BtnAccomplish"));
    EXPECT_THAT(CellsWith("CheckNode"), ElementsAre()) << "the marks follow with the next change of the board";

    game->Grid()->SetCell({0, 0}, 2);
    EXPECT_EQ(Heard(), "progress complete all");
    // The order needs only two 2s, so the boxed one at column 3 gets no mark.
    EXPECT_THAT(CellsWith("CheckNode"), ElementsAre(At(0), At(1), At(2)));
    EXPECT_EQ(Find(At(0) + "/ItemBg").Get<Image>()->GetSprite()->name, "game_done_bg");
    game->Grid()->SetCell({0, 0}, 0);
    EXPECT_EQ(Find(At(1) + "/ItemBg").Get<Image>()->GetSprite()->name, "game_done_bg3");
    game->Grid()->SetCell({0, 0}, 2);
    // The order becomes complete a second time here, but only the progress is announced again.
    EXPECT_EQ(Heard(), "progress");

    Issue(0, {1});
    Issue(3, {1});
    EXPECT_FALSE(IsShown("ItemCell (1)") || IsShown("ItemCell (2)"));
    // Two orders were set and one issue is heard: slot 0 was announced earlier, and slot 3 is new.
    // Neither makes progress, as the board holds no 1 now.
    EXPECT_EQ(Heard(), "issued");
}

TEST_F(MergeOrders, TheItemsFlyOneByOneAndThenLeaveTheBoard) {
    Start({"1 2L 3"});
    Issue(0, {2, 1});
    Issue(1, {3});
    Heard();
    orders->GetRowUI(0)->btnAccomplish->Press();
    // The first order's items are already on their way, so this press has no effect: the 3 stays
    // and its button is still there at the end.
    orders->GetRowUI(1)->btnAccomplish->Press();
    // Items leave the screen as soon as the button is pressed, but the model keeps them until the
    // last one has landed, about 0.9 s later.
    EXPECT_EQ(Shown(), Rows{". .L 3"});
    Run(0.3s);
    // Icon index 1 is type 2, the first slot of the order, so the items fly in slot order and not
    // in board order.
    EXPECT_EQ(Find("OrderFly").Get<Image>()->GetSprite(), game->config->GetIcon(1));
    Run(0.48s);
    EXPECT_LT(glm::distance(Spot("OrderFly").point, Spot("OrderRow/GameObject/ItemCell (1)").point), 5);
    EXPECT_EQ(Board(), Rows{"1 2L 3"});
    Run(0.12s);
    EXPECT_EQ(Heard(), "flown committed submitted");
    EXPECT_EQ(Board(), Rows{". .L 3"});
    EXPECT_FALSE(IsShown("BtnAccomplish"));
    Run(0.3s);
    EXPECT_FALSE(IsShown("OrderRow"));
    EXPECT_TRUE(IsShown("OrderRow (slot1)/Commit/BtnAccomplish"));
}

TEST_F(MergeOrders, OnlyWhatTheOrderAsksForIsTakenFromABoardThatChangedInFlight) {
    Start({"1 3 . 1"});
    Issue(0, {1, 1});
    Tap("BtnAccomplish");
    // The drag swaps the flying 1 with the 3, giving "3 1 . 1". The order then takes the 1s from
    // where they are now and leaves the 3 alone.
    Drag(At(0), At(1));
    Run(1.5s);
    EXPECT_EQ(Board(), Rows{"3 . . ."});
    EXPECT_EQ(Shown(), Board());
    EXPECT_EQ(orders->GetSubmittedCount(), 1);
    DestroyNow(form);

    Start({"1 1"});
    Issue(0, {1, 1});
    Tap("BtnAccomplish");
    // Here the two 1s merge during the flight, so the order can no longer be paid. It takes
    // nothing, stays open, and its row returns to full scale.
    Drag(At(0), At(1));
    Run(1.5s);
    EXPECT_EQ(Shown(), Rows{". 2"});
    EXPECT_TRUE(orders->CanSubmitOrder(0));
    EXPECT_EQ(Find("OrderRow").LocalScale(), Vec3(1));
}

TEST_F(MergeOrders, ASingleRowShowsOneOrderAfterTheOther) {
    Start({"1 2"}, false);
    Issue(0, {1});
    Issue(1, {2});
    // Both orders share one row, so the same button name serves the second order once the first is
    // done.
    for (const char* after : {". 2", ". ."}) {
        Tap("BtnAccomplish");
        Run(1s);
        EXPECT_EQ(Board(), Rows{after});
    }
    EXPECT_FALSE(IsShown("OrderRow"));
}

class MergeStory : public MergeWorld {
protected:
    MergeStory() {
        // Preparing without opening lets each test alter the story's fields before the game wakes.
        Prepare({"1"});
        story = form->Get<MergeGameplayStoryController>();
    }

    static std::string Playing(Ref<SkeletonGraphic> graphic) { return graphic->State()->Current(0)->Animation().name; }

    Ref<MergeGameplayStoryController> story;
};

TEST_F(MergeStory, ThePortraitAnswersBothOrdersAndEachTapTakesABite) {
    // The taps below must work even though the target has no button component.
    DestroyNow(story->eatPhaseClickTarget->Owner().Get<Button>());
    story->eatPhaseMaxClicks = 5;
    Open();
    EXPECT_EQ(Playing(story->portraitSkeleton), "idle2");
    orders->MarkSubmitted(0);
    Run(1.1s);
    EXPECT_EQ(Playing(story->portraitSkeleton), "show2");
    // The second order waits until the portrait has finished its answer and gone back to idling.
    EXPECT_FALSE(orders->IsOrderSlotIssued(1));
    Run(0.2s);
    EXPECT_EQ(Playing(story->portraitSkeleton), "idle3");
    EXPECT_TRUE(orders->IsOrderSlotIssued(1));

    orders->MarkSubmitted(1);
    Run(2.3s);
    EXPECT_EQ(Playing(story->portraitSkeleton), "idle4");
    EXPECT_TRUE(IsShown("Board") && !IsShown("Diner"));
    Run(0.3s);
    EXPECT_EQ(Playing(story->lightSkeleton), "flicker");
    EXPECT_FALSE(IsShown("Board"));
    // This first tap is not counted as a bite: after it the skeleton idles, and the next tap plays
    // "show1".
    Tap("EatTarget");
    Run(1.5s);
    EXPECT_EQ(Playing(story->eatSkeleton), "idle1");

    // No time passes between these taps, so each one cuts short the animation started by the one
    // before.
    for (const char* show : {"show1", "show2", "show3", "show4"}) {
        Tap("EatTarget");
        EXPECT_EQ(Playing(story->eatSkeleton), show);
    }
    Run(1.1s);
    EXPECT_EQ(Playing(story->eatSkeleton), "idle5");
    Tap("EatTarget");
    // The fifth tap reaches the maximum of 5 set above, but the skeleton has no "show5". The story
    // warns and still disables the target.
    EXPECT_THAT(TakeWarnings(), ElementsAre(testing::HasSubstr("不存在动画 'show5'")));
    EXPECT_FALSE(story->eatPhaseClickTarget->IsEnabled());
}

TEST_F(MergeStory, WithoutAPortraitTheSecondOrderComesAtOnceAndNobodyEats) {
    story->portraitSkeleton = nullptr;
    Open();
    orders->SetOrderDefinition(0, {{1}});
    Step();
    Tap("BtnAccomplish");
    Run(0.5s);
    // With no portrait to wait for, the second order is open within half a second of the first
    // being tapped.
    EXPECT_TRUE(orders->CanSubmitOrder(1));
    orders->MarkSubmitted(1);
    Run(5s);
    EXPECT_FALSE(IsShown("Diner"));
}

TEST_F(MergeStory, ARewardShowsOnceAndThenIdlesEachTimeItAppears) {
    const Ref<Node> reward = Build(R"({"name": "Reward", "components": {
        "SkeletonGraphic": {"skeleton": "skeletons/merge/Portrait", "unscaledTime": true},
        "RewardUISpineController": {"skeletonGraphic": ".", "animShow": "show2", "animIdle": "idle4"}}})",
                                   canvas);
    // The second pass follows a switch off and on, which must start the show again instead of
    // staying in the idle animation.
    for (int showing = 0; showing < 2; ++showing) {
        Run(0.5s);
        EXPECT_EQ(Playing(reward->Get<SkeletonGraphic>()), "show2");
        Run(0.2s);
        EXPECT_EQ(Playing(reward->Get<SkeletonGraphic>()), "idle4");
        reward->SetActive(false);
        reward->SetActive(true);
    }
}

}  // namespace
