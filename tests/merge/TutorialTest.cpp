/*
 * Drives the merge board and its step-by-step tutorial by taps and drags, and checks what is on
 * screen after given times. The tutorial tests lay a small board, load a step list from JSON and
 * watch the finger, the mask and the talk panel. The later tests take the board that Prepare sets
 * up without arguments, and search or simulate play to show that its orders can be filled. Keys
 * count cells row by row, and item index n stands for type n + 1.
 */
#include <set>

#include "engine/ui/EventSystem.h"
#include "merge/MergeWorld.h"
#include "merge/tutorial/MergeConfigurableTutorial.h"

namespace {

using namespace boards;
using namespace engine;
using namespace merge;
using namespace support;
using namespace support::driver;
using player::IsShown;
using testing::ElementsAre;
using testing::HasSubstr;

// Fixture for step lists of a test's own. Start may be called repeatedly; `tutorial` then refers
// to the newest form.
class MergeTutorial : public MergeWorld {
protected:
    /// `steps` is a JSON list without its brackets. The first order asks for a 3.
    void Start(const std::string& steps, int firstStep = 0) {
        // Removes the previous form, so that a test can loop over several step lists.
        DestroyNow(form);
        // Five columns, with items written as types: keys 0 and 2 hold a 1, key 3 a 2, key 4 the
        // producer. No 3 is there, so the order starts out unfilled.
        Prepare({"1 . 1 2 9", ". . . . ."});
        // The counter gives each call its own path, Steps1.json, then Steps2.json, so loading
        // cannot return an earlier list.
        const std::string path = fmt::format("Steps{}.json", ++_tutorials);
        PutFile(path, R"({"type": "TutorialConfig", "steps": [)" + steps + "]}");
        tutorial = form->GetInChildren<MergeConfigurableTutorial>();
        tutorial->config = The<Assets>().Load<TutorialConfig>(path);
        // All of this must be set before Open, which issues the order and begins the tutorial.
        game->issueFirstOrderAndBeginTutorialOnStart = true;
        game->startupTutorialStepIndex = firstStep;
        orders->inspectorPreset0 = {{3}};
        Open();
    }

    static Vec2 Fingertip() { return Find("Finger").Position(); }
    // IsShown comes first because Fingertip needs a finger to exist.
    static bool IsFingerOn(const Spot& spot) { return IsShown("Finger") && glm::distance(Fingertip(), spot.point) < 1; }
    // Tells whether the mask or the cell gets a touch. Something must lie at the point.
    static std::string HitAt(Vec2 point) { return The<EventSystem>().Raycast(point).node->Name(); }
    static bool ShowsNothing() { return !IsShown("Finger") && !IsShown("Mask") && !IsShown("Talk"); }

    Ref<MergeConfigurableTutorial> tutorial;

private:
    int _tutorials = 0;
};

constexpr const char* TapProducer = R"({"type": "ProduceTap", "args": ["4"]})";

TEST_F(MergeTutorial, AMergeStepOpensOnlyItsCellsAndSlidesTheFingerBetweenThem) {
    // The null and the step without a type are passed over, so the merge leads from index 0
    // straight to 3.
    Start(R"({"type": "Merge", "args": ["0", "2"], "talkText": "Merge"}, null,
             {"skippable": true}, {"type": "ProduceTap", "args": ["4"], "fingerDelaySeconds": 0.5})");
    EXPECT_EQ(HitAt(Spot(At(2)).point), At(2));
    EXPECT_EQ(HitAt(Spot(At(1)).point), "Mask");
    EXPECT_TRUE(IsFingerOn(At(0)));
    // Key 1 lies midway between keys 0 and 2, so half the slide is done after 0.25 s.
    Run(0.25s);
    EXPECT_TRUE(IsFingerOn(At(1)));
    Run(0.4s);
    EXPECT_TRUE(IsFingerOn(At(2)));

    Drag(At(2), At(0));
    // Shorter than the 0.5 s finger delay: the mask of the new step is up, its finger still to
    // come.
    Run(0.2s);
    EXPECT_EQ(tutorial->GetCurrentStepIndex(), 3);
    EXPECT_TRUE(IsShown("Mask") && !IsShown("Finger") && !IsShown("Talk"));
    Tap(At(4));
    // Outlasts the remaining 0.3 s of the delay, to catch a finger timer that survives its step.
    Run(1s);
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_TRUE(ShowsNothing()) << "a finished step must not bring its finger after all";
}

TEST_F(MergeTutorial, AClickStepWaitsForItsTargetAndIgnoresTheClickThatArmedIt) {
    Start(R"({"type": "ClickUI", "args": ["Late"]})");
    Step(5);
    EXPECT_TRUE(ShowsNothing());
    const Ref<Node> late = Build(R"({"name": "Late", "size": 90, "position": [0, 500],
        "components": {"Image": {}, "TutorialClickRelay": {}}})",
                                 form->Find("Kitchen"));
    Step(2);
    EXPECT_TRUE(IsFingerOn(late));
    // This first click leaves the step running; the tap after it ends the step.
    late->Get<TutorialClickRelay>()->Clicked();
    EXPECT_TRUE(tutorial->IsRunning());
    Tap(late);
    EXPECT_FALSE(tutorial->IsRunning());
}

TEST_F(MergeTutorial, AnOrderStepPointsAtTheButtonAndTheNextWaitsForTheSubmission) {
    Start(R"({"type": "CompleteOrder"}, {"type": "ProduceTap", "args": ["4"], "minSubmittedOrderCountToEnter": 1})");
    EXPECT_TRUE(ShowsNothing());
    // Index 2 is type 3, just what the order lacks.
    game->Grid()->SetCell({1, 0}, 2);
    Step(2);
    EXPECT_TRUE(IsFingerOn("BtnAccomplish"));
    Tap("BtnAccomplish");
    // The second step is already current but still waits to be entered, so this tap on its
    // producer must not complete it.
    Tap(At(4));
    EXPECT_EQ(tutorial->GetCurrentStepIndex(), 1);
    EXPECT_TRUE(ShowsNothing());
    Run(0.4s);
    EXPECT_TRUE(IsFingerOn(At(4)));
}

TEST_F(MergeTutorial, AnOrderUndoneBehindTheMaskGivesTheBoardBack) {
    Start(R"({"type": "CompleteOrder"})");
    game->Grid()->SetCell({1, 0}, 2);
    Step(2);
    // Index 1 is type 2: the order is unfilled again, and the mask must go or the player could not
    // move. The drag then merges this 2 with the one at key 3 into the 3.
    game->Grid()->SetCell({1, 0}, 1);
    Step(2);
    EXPECT_TRUE(ShowsNothing());
    Drag(At(1), At(3));
    Run(0.3s);
    EXPECT_TRUE(IsFingerOn("BtnAccomplish") && IsShown("Mask"));
    Tap("BtnAccomplish");
    EXPECT_FALSE(tutorial->IsRunning());
}

TEST_F(MergeTutorial, TheSecondOrderJumpsToTheFifthStepIfThereIsOne) {
    // Step count, first step, expected index. With six steps the second order leads to index 4.
    // With four there is no fifth, so the start index stays, clamped to the list: 99 becomes 3 and
    // -3 becomes 0.
    for (const auto& [count, first, expected] : {std::tuple(6, 99, 4), {6, -3, 4}, {4, 99, 3}, {4, -3, 0}}) {
        Start(Join(std::vector<std::string>(count, TapProducer), ","), first);
        orders->IssueGameplayOrder1();
        EXPECT_EQ(tutorial->GetCurrentStepIndex(), expected);
    }
    // Acts on the last list of the loop: four steps, each with the default id 0.
    tutorial->ForceBeginStepAtIndex(7);
    tutorial->ForceBeginStepById(5);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("索引 7 越界（0..3）"), HasSubstr("ID: 5。现有步骤: 0, 0, 0, 0")));

    Start("");
    tutorial->ForceBeginStepAtIndex(0);
    tutorial->ForceBeginStepById(0);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("ForceBeginStepAtIndex 失败：config 或 steps 为 null"),
                                          HasSubstr("[Tutorial] 失败：config 或 steps 为 null")));
    EXPECT_FALSE(tutorial->IsRunning());
}

TEST_F(MergeTutorial, BadArgumentsAreWarnedAboutAndShowNothing) {
    // With five columns, key 12 is column 2, row 2, one row below the board. "4x" starts with a
    // number but must be one as a whole.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "Merge", "args": ["3"]})", "Merge 步骤参数不足"},
        {R"({"type": "Merge", "args": ["-1", "12"]})", "找不到 Merge 目标格子: (-1,0) 或 (2,2)"},
        {R"({"type": "ProduceTap", "args": ["4x"]})", "ProduceTap 步骤参数不足"},
        {R"({"type": "ClickUI", "args": [""]})", "ClickUI 步骤参数不足"},
        {"", "TutorialConfig.steps 为空"},
    };
    for (const auto& [step, warning] : cases) {
        Start(step);
        EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr(warning)));
        EXPECT_TRUE(ShowsNothing());
    }
}

TEST_F(MergeTutorial, AnArgumentMayCarryASignAndATalkOfUnicodeWhiteSpaceShowsNoPanel) {
    // Raw strings keep the escapes for the JSON parser to decode. One visible character, as in the
    // last case, is enough to bring up the panel.
    for (const auto& [talk, shown] :
         {std::pair(R"(\u3000)", false), {R"(\u00a0\u2028 \t)", false}, {R"(\u3000!)", true}}) {
        Start(fmt::format(R"({{"type": "ProduceTap", "args": ["+4"], "talkText": "{}"}})", talk));
        Step(2);
        EXPECT_TRUE(IsFingerOn(At(4))) << talk;
        EXPECT_EQ(IsShown("Talk"), shown) << talk;
        Tap(At(4));
        EXPECT_FALSE(tutorial->IsRunning()) << talk;
    }
}

using ShippedMergeGame = MergeWorld;

TEST_F(ShippedMergeGame, NoStrayDropSpoilsTheFirstStep) {
    Prepare();
    Open();
    const Rows start = Board();
    // The free cells are the corners, far from the first move; a drop onto any item changes nothing.
    std::vector<Cell> free;
    for (int key = 0; key < game->Grid()->CellCount(); ++key) {
        const Cell cell = CellOfKey(key, 7);
        // The else branch tries the item from (2, 4) on all occupied cells, its own included, but
        // not on (3, 4), where the first step wants it.
        if (game->Grid()->GetCell(cell) == MergeGrid::Empty)
            free.push_back(cell);
        else if (cell != Cell{3, 4})
            Drag(At(2, 4), player::NameOf(cell), 1);
    }
    EXPECT_THAT(free, ElementsAre(Cell{0, 0}, Cell{6, 0}, Cell{0, 8}, Cell{6, 8}));
    Run(0.5s);
    EXPECT_EQ(Board(), start);
}

/// A board as mere counts, since any free item can reach any twin. Boxes stay shut, so it offers no more than the real
/// one.
struct Stock {
    // `free` is declared before `locked`, so it is already sized and zeroed when `locked` copies
    // it.
    explicit Stock(const MergeGrid& grid) : free(grid.MaterialTypeCount()), locked(free) {
        for (int key = 0; key < grid.CellCount(); ++key) {
            const Cell cell = CellOfKey(key, grid.Columns());
            // An empty cell adds 1 to the room unless it blocks dragging.
            if (grid.GetCell(cell) == MergeGrid::Empty)
                room += !grid.BlocksMaterialDrag(cell);
            else if (!grid.IsCellBox(cell))
                ++(grid.IsCellLocked(cell) ? locked : free)[grid.GetCell(cell)];
        }
    }

    // std::set takes two stocks for equal when neither is less, so all three members must take
    // part.
    bool operator<(const Stock& other) const {
        return std::tie(free, locked, room) < std::tie(other.free, other.locked, other.room);
    }

    // Counts by item index, that is, type - 1.
    std::vector<int> free, locked;
    int room = 0;
};

/// Every stock in which the order can end up served, over all draws. The player works toward the highest missing item,
/// merges whenever possible, and prefers a locked twin. Throws if a draw leaves no move.
std::set<Stock> Serve(std::set<Stock> open, const MergeGameConfig& config, const MergeOrderDefinition& order,
                      int producer) {
    // Types, lowest first as the search below needs, hence the - 1 wherever one becomes an index.
    const std::span<const int> draws = config.GetProducibleTypes(producer);
    std::set<Stock> seen, served;
    while (!open.empty()) {
        Stock stock = open.extract(open.begin()).value();
        // Different draws can lead to the same counts. Expanding those once keeps the search
        // finite.
        if (!seen.insert(stock).second)
            continue;
        // Highest missing index, or -1 when the order can be served.
        int goal = -1;
        for (const int type : order.materials)
            goal = std::max(goal, stock.free[type - 1] == 0 ? type - 1 : -1);
        // Climbs from the lowest item of the chain to the first that is free and has a twin, free
        // or locked. With one free and one locked it stops, as 1 + 1 reaches 2; reaching the goal
        // means that nothing can be merged.
        int index = draws.front() - 1;
        while (index < goal && (stock.free[index] == 0 || stock.free[index] + stock.locked[index] < 2))
            ++index;

        if (goal < 0) {
            for (const int type : order.materials) {
                --stock.free[type - 1];
                ++stock.room;
            }
            served.insert(stock);
        } else if (index < goal) {
            // One free item leaves its cell, which adds room, and the twin's cell then holds the
            // result as a free item, even if the twin was locked.
            --stock.free[index];
            --(stock.locked[index] > 0 ? stock.locked : stock.free)[index];
            ++stock.free[config.TryGetMergeResult(index, index).value()];
            ++stock.room;
            open.insert(stock);
        } else if (stock.room-- > 0 && stock.free[producer] + stock.locked[producer] > 0) {
            // The condition has already taken one cell of room, so the copies need only the new
            // item. Each possible draw becomes a branch of its own.
            for (const int type : draws) {
                Stock drawn = stock;
                ++drawn.free[type - 1];
                open.insert(drawn);
            }
        } else {
            throw Error("Nothing can be merged or produced on the way to type {}", goal + 1);
        }
    }
    return served;
}

TEST_F(ShippedMergeGame, BothOrdersCanBeFilledWhateverTheProducersDraw) {
    constexpr int Basket = 12, Tree = 13;
    Prepare();
    MergeGrid grid(game->config);
    grid.FillRandom();
    ASSERT_TRUE(grid.TryMerge({2, 4}, {3, 4}));
    // The second search starts from all stocks that the first can leave. A dead end in either
    // throws and fails the test.
    const std::set<Stock> afterFirst = Serve({Stock(grid)}, *game->config, orders->inspectorPreset0, Basket);
    EXPECT_FALSE(Serve(afterFirst, *game->config, orders->inspectorPreset1, Tree).empty());
}

TEST_F(ShippedMergeGame, WithoutAForcedTutorialTheBootstrapFindsAHiddenOne) {
    Prepare();
    game->forcedTutorial = nullptr;
    const Ref<Node> hidden = form->Find("Tutorial");
    // Hidden before Open, so the bootstrap meets an inactive tutorial.
    hidden->SetActive(false);
    Open();
    const Ref<MergeConfigurableTutorial> tutorial = hidden->Get<MergeConfigurableTutorial>();
    EXPECT_TRUE(tutorial->IsRunning());
    EXPECT_EQ(tutorial->GetCurrentStepIndex(), 0);
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());
    // Its step has begun, and the board's listeners will end it; what the step shows cannot run while it is hidden.
    EXPECT_THAT(TakeErrors(), ElementsAre("A routine cannot start on an inactive object"));
    // The first step's merge still advances the tutorial, although its node is inactive.
    Drag(At(2, 4), At(3, 4));
    Run(0.5s);
    EXPECT_EQ(tutorial->GetCurrentStepIndex(), 1);
    EXPECT_THAT(TakeErrors(), testing::Each(testing::StrEq("A routine cannot start on an inactive object")));
}

TEST_F(ShippedMergeGame, TheBasketHasRoomAfterItsStepAndAFullBoardHoldsAPairOfItsOwn) {
    Prepare();
    for (int seed = 0; seed < 50; ++seed) {
        MergeGrid grid(game->config, seed);
        grid.FillRandom();
        ASSERT_TRUE(grid.TryMerge({2, 4}, {3, 4}));
        int taps = 0;
        // Taps the producer at (4, 4) without merging, until the board has no place for another
        // item.
        while (const auto drawn = grid.TryBeginProduce({4, 4})) {
            grid.ApplyProduce(drawn->dest, drawn->index);
            ++taps;
        }
        EXPECT_GE(taps, 4) << "seed " << seed;
        // A player who has not yet learnt to merge into locked items still has a merge.
        bool pair = false;
        // Tries all ordered pairs of cells, and counts a merge only if neither cell blocks
        // dragging.
        for (int a = 0; a < grid.CellCount(); ++a)
            for (int b = 0; b < grid.CellCount(); ++b)
                pair |= !grid.BlocksMaterialDrag(CellOfKey(a, 7)) && !grid.BlocksMaterialDrag(CellOfKey(b, 7)) &&
                        grid.CanMerge(CellOfKey(a, 7), CellOfKey(b, 7));
        EXPECT_TRUE(pair) << "seed " << seed;
    }
}

TEST_F(ShippedMergeGame, ASimplePlayerFillsBothOrdersOnTheRealBoard) {
    Prepare();
    for (int seed = 0; seed < 100; ++seed) {
        MergeGrid grid(game->config, seed);
        grid.FillRandom();
        ASSERT_TRUE(grid.TryMerge({2, 4}, {3, 4}));
        for (const MergeOrderDefinition& order : {orders->inspectorPreset0, orders->inspectorPreset1}) {
            // TryConsumeForOrder is both the test and the delivery, so the second order starts
            // from what the first left. The limit of 300 moves holds for each order.
            for (int moves = 0; !grid.TryConsumeForOrder(order); ++moves) {
                const auto move = player::ChooseMove(grid, *game->config, order);
                ASSERT_TRUE(move && moves < 300) << "seed " << seed;
                // A tap has the same cell at both ends, which is no merge, so it falls through to
                // producing.
                if (!grid.TryMerge(move->from, move->to)) {
                    const MergeGrid::Production drawn = grid.TryBeginProduce(move->from).value();
                    grid.ApplyProduce(drawn.dest, drawn.index);
                }
            }
        }
    }
}

}  // namespace
