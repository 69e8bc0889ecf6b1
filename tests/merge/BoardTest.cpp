/*
 * Plays the merge game through simulated presses, drags and taps, then compares two readings of
 * the same board: `Board` reads the model and `Shown` reads the cells on screen. The two may
 * differ while an animation runs, so the tests advance time with `Run` before they expect them to
 * agree. A test opens a board from text, and it must destroy the form before it opens the next,
 * because a second game removes itself while the first is alive.
 */
#include "engine/audio/Mixer.h"
#include "engine/render/Screen.h"
#include "merge/MergeWorld.h"
#include "merge/board/InputGate.h"
#include "merge/story/MergeGameplayStoryController.h"

namespace {

using namespace boards;
using namespace engine;
using namespace merge;
using namespace support;
using namespace support::driver;
using player::IsShown;
using testing::ElementsAre;

class MergeBoard : public MergeWorld {
protected:
    MergeBoard() {
        // Collects clip names from construction on, so a test that checks one gesture clears the
        // list after opening its board.
        The<Mixer>().onPlay.Add(nullptr, [this](const AudioClip& clip) { sounds.push_back(clip.name); });
    }

    Node& Icon(int col, int row = 0) const { return *view->TryGetCellIconRect({col, row}); }

    std::vector<std::string> sounds;
};

TEST_F(MergeBoard, ADropMovesMergesSwapsOrGoesHome) {
    struct Case {
        const char* before;
        const char* after;
        const char* sound;
        bool selectsTarget;
    };
    // A locked target accepts an equal item and loses its lock, or accepts any item while empty
    // and keeps it, but it is never swapped: "1 2L" stays as it is. An item that is itself locked
    // cannot be dragged away. Two 6s stay apart because the chain ends there, and equal items are
    // not swapped either.
    const Case cases[] = {
        {"1 .", ". 1", "Move", true}, {"1 1", ". 2", "Merge_2", true}, {"1 1L", ". 2", "Merge_2", true},
        {"1 2", "2 1", "Swap", true}, {"6 6", "6 6", "", false},       {"1 2L", "1 2L", "", false},
        {"1 1B", "1 1B", "", false},  {"1L 1", "1L 1", "", false},     {"1 .L", ". 1L", "Move", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.before);
        Open({each.before});
        sounds.clear();
        Drag(At(0), At(1));
        Run(0.6s);
        EXPECT_EQ(Board(), Rows{each.after});
        EXPECT_EQ(Shown(), Board());
        // Only the sound of the outcome is compared, whether or not picking the item up was heard.
        std::erase(sounds, "ChooseItem");
        EXPECT_EQ(Join(sounds, " "), each.sound);
        EXPECT_EQ(Join(CellsWith("ImgSelect"), " "), each.selectsTarget ? At(1) : "");
        DestroyNow(form);
    }
}

TEST_F(MergeBoard, AMergeIsLedUpToAndThenPopsAndOpensBoxes) {
    Open({"1 1 2B", ". 9B ."});
    Drag(At(0), At(1));
    EXPECT_TRUE(IsShown("DragGhost"));
    // The drop alone leaves the model untouched; the merge reaches it during the run that follows.
    EXPECT_EQ(Board()[0], "1 1 2B");
    Run(0.2s);
    EXPECT_FALSE(IsShown("DragGhost"));
    EXPECT_LT(Icon(1).LocalScale().x, 0.7f);
    EXPECT_THAT(CellsWith("Box_Bomb"), ElementsAre(At(2), At(1, 1)));
    // While the boxes burst, their cells show neither box nor item, so both read as empty here
    // although the model already holds the items.
    EXPECT_EQ(Shown(), (Rows{". 2 .", ". . ."}));
    Run(0.5s);
    // An opened box leaves its item locked, as with 2L, unless the item is a producer: 9B becomes
    // a plain 9 and can produce at once.
    EXPECT_EQ(Shown(), (Rows{". 2 2L", ". 9 ."}));
    EXPECT_THAT(CellsWith("CanProduce"), ElementsAre(At(1, 1)));
    EXPECT_EQ(Icon(1).LocalScale(), Vec3(1));
}

TEST_F(MergeBoard, AProducedItemCountsAtOnceButShowsWhenItLands) {
    Open({"9L ."});
    Tap(At(0));
    EXPECT_EQ(Board(), Rows{"9L 1"});
    Run(0.3s);
    EXPECT_EQ(Shown(), Rows{"9L ."});
    EXPECT_TRUE(IsShown("ProduceFly"));
    Run(0.1s);
    EXPECT_EQ(Shown(), Board());
    EXPECT_FALSE(IsShown("ProduceFly"));
    // The product filled the last free cell, so this tap makes nothing and adds no second sound.
    Tap(At(0));
    EXPECT_THAT(sounds, ElementsAre("Produce"));
}

TEST_F(MergeBoard, APartnerJustBrushedTakesADropBesideIt) {
    struct Case {
        int col;
        std::chrono::milliseconds pause;
        const char* after;
    };
    // The brushed partner wins only if the release is both quick and near. Let go at column 2 at
    // once, the item still merges into column 1; after 200 ms, or at column 3, it is simply moved
    // to where it was dropped.
    for (const Case& each : {Case{2, 0ms, ". 2 . ."}, Case{2, 200ms, ". 1 1 ."}, Case{3, 0ms, ". 1 . 1"}}) {
        Open({"1 1 . ."});
        Press(At(0));
        MoveTo(At(1), 0, 2);
        MoveTo(At(each.col), 0, 1);
        Run(each.pause);
        Release();
        Run(0.2s);
        EXPECT_EQ(Board(), Rows{each.after});
        DestroyNow(form);
    }
}

TEST_F(MergeBoard, ASecondDragNeitherLosesAMergeNorLeavesAnIconHidden) {
    Open({"1 1 3", "4 . ."});
    Press(At(0, 1), 1);
    MoveTo(At(1, 1), 1);
    // The merge is still pending when `Drag` returns, so the next press starts a new drag during
    // its lead-up, while finger 1 still holds the 4.
    Drag(At(0), At(1));
    Press(At(2));
    MoveTo(At(2, 1), 0, 1);
    Release();
    Release(1);
    Run(1s);
    EXPECT_EQ(Board(), (Rows{". 2 .", ". 4 3"}));
    EXPECT_EQ(Shown(), Board());
}

TEST_F(MergeBoard, HintsNudgePairAfterPairAndPulseTheDraggedItemsPartners) {
    Open({"1 1 1B", "2 3 2L"});
    Run(2.33s);
    EXPECT_NEAR(Icon(0).Position().x - Find(At(0)).Position().x, 10, 0.1);
    EXPECT_NEAR(Icon(1).Position().x - Find(At(1)).Position().x, -10, 0.1);
    // The resize comes in the middle of a nudge, and the first pair must still return to an offset
    // of exactly zero before the second pair takes its turn.
    The<Screen>().Resize(900, 1000);
    Run(2.95s);
    EXPECT_EQ(Icon(0).AnchoredPosition(), Vec2());
    EXPECT_GT(Icon(0, 1).AnchoredPosition().x, 10);

    Press(At(0));
    MoveTo(At(1, 1), 0, 1);
    Run(0.4s);
    EXPECT_EQ(Icon(1).LocalScale().x, 1);
    Run(0.3s);
    EXPECT_NEAR(Icon(1).LocalScale().x, 1.08, 0.01);
    EXPECT_EQ(Icon(2).LocalScale().x, 1);
    MoveTo(Spot(1, 1));
    Release();
    // There is no `Run` after the release, so the release itself has to put the pulsing partner
    // back to scale 1.
    EXPECT_EQ(Icon(1).LocalScale().x, 1);
}

TEST_F(MergeBoard, ALockedGateLetsOnlyItsPairMerge) {
    Open({"1 1 1 . 9"});
    The<InputGate>().SetLocked(true);
    The<InputGate>().SetAllowedMergePair({0, 0}, {2, 0});
    Tap(At(4));
    // Only the last drag succeeds: the allowed pair is (0,0) and (2,0), and it may be dragged in
    // either direction. The others are two merges with the wrong partner and one plain move.
    for (const auto& [from, to] : {std::pair(0, 1), {1, 0}, {2, 3}, {2, 0}}) {
        Drag(At(from), At(to), 1);
        Run(0.2s);
    }
    EXPECT_EQ(Board(), Rows{"2 1 . . 9"});
}

TEST_F(MergeBoard, MissingReferencesAreReported) {
    Prepare();
    game->config = nullptr;
    Open();
    EXPECT_THAT(TakeErrors(), ElementsAre("GameManager: 请在 Inspector 指定 MergeGameConfig。",
                                          "MergeGridView: 未初始化。请通过 GameManager 注入 config/grid。",
                                          "MergeOrdersView: 未初始化。请通过 GameManager 注入 config/grid。"));
    DestroyNow(form);
    Prepare({"1 1"});
    view->cellPrefab = nullptr;
    Open();
    EXPECT_THAT(TakeErrors(), ElementsAre("MergeGridView: 请指定 boardRoot 与 cellPrefab。"));
    // The form above is still alive, so this one is the second game and its reference becomes
    // null.
    Open({"1"});
    EXPECT_FALSE(form) << "a second game removes itself";
}

TEST_F(MergeBoard, AfterRandomPlayTheScreenAgreesWithTheModel) {
    for (int seed = 0; seed < 4; ++seed) {
        Random random(seed);
        Open({"9 1 1 2L .", "1B 2 . 9L 1", ". 3B 1L . 2B", "2 . 9B 1 ."});
        form->Get<MergeGameplayStoryController>()->SetEnabled(false);
        orders->SetOrderDefinition(0, {{2, 3}});
        orders->SetOrderDefinition(2, {{1, 1, 4}});
        const auto anywhere = [&] {
            return Spot(Spot(At(random.Range(0, 5), random.Range(0, 4))).point +
                        Vec2(random.Range(-50, 50), random.Range(-50, 50)));
        };
        for (int round = 0; round < 12; ++round) {
            for (int action = 0; action < 25; ++action) {
                // Draws of 0, 1 and 2 give finger 0 and a draw of 3 gives finger 1, so about a
                // quarter of the actions use the second finger.
                const int finger = random.Range(0, 4) / 3;
                if (IsShown("BtnAccomplish") && random.Range(0, 3) == 0)
                    Tap("BtnAccomplish");
                Press(anywhere(), finger);
                if (random.Range(0, 3) > 0)
                    MoveTo(anywhere(), finger, random.Range(1, 4));
                // Finger 1 stays down about half the time, so its drag can overlap later actions;
                // the press and release after this loop end any drag it still holds.
                if (finger == 0 || random.Range(0, 2) == 0)
                    Release(finger);
            }
            Press(anywhere(), 1);
            Release(1);
            Run(1.8s);
            // The checks below demand icons at a zero offset, which the nudge of a hint would
            // break.
            view->NotifyUserInteraction();
            ASSERT_EQ(Shown(), Board()) << "seed " << seed << ", round " << round;
            for (const Ref<MergeGridCellView> cell : form->GetAllInChildren<MergeGridCellView>()) {
                ASSERT_EQ(cell->Rect().AnchoredPosition(), cell->HomePosition());
                ASSERT_EQ(cell->IconRect()->AnchoredPosition(), Vec2());
                // The scale matters only where an icon has a sprite; an empty cell may keep any
                // scale.
                ASSERT_TRUE(!cell->CurrentIconSprite() || cell->IconRect()->LocalScale() == Vec3(1));
            }
            for (const char* leftover : {"DragGhost", "ProduceFly", "SwapFly", "OrderFly"})
                ASSERT_FALSE(IsShown(leftover)) << leftover;
        }
        DestroyNow(form);
    }
}

}  // namespace
