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

class MergeTutorial : public MergeWorld {
protected:
    /// `steps` is a JSON list without its brackets. The first order asks for a 3.
    void Start(const std::string& steps, int firstStep = 0) {
        DestroyNow(form);
        Prepare({"1 . 1 2 9", ". . . . ."});
        const std::string path = fmt::format("Steps{}.json", ++_tutorials);
        PutFile(path, R"({"type": "TutorialConfig", "steps": [)" + steps + "]}");
        tutorial = form->GetInChildren<MergeConfigurableTutorial>();
        tutorial->config = The<Assets>().Load<TutorialConfig>(path);
        game->issueFirstOrderAndBeginTutorialOnStart = true;
        game->startupTutorialStepIndex = firstStep;
        orders->inspectorPreset0 = {{3}};
        Open();
    }

    static Vec2 Fingertip() { return Find("Finger").Position(); }
    static bool IsFingerOn(const Spot& spot) { return IsShown("Finger") && glm::distance(Fingertip(), spot.point) < 1; }
    static std::string HitAt(Vec2 point) { return The<EventSystem>().Raycast(point).node->Name(); }
    static bool ShowsNothing() { return !IsShown("Finger") && !IsShown("Mask") && !IsShown("Talk"); }

    Ref<MergeConfigurableTutorial> tutorial;

private:
    int _tutorials = 0;
};

constexpr const char* TapProducer = R"({"type": "ProduceTap", "args": ["4"]})";

TEST_F(MergeTutorial, AMergeStepOpensOnlyItsCellsAndSlidesTheFingerBetweenThem) {
    Start(R"({"type": "Merge", "args": ["0", "2"], "talkText": "Merge"}, null,
             {"skippable": true}, {"type": "ProduceTap", "args": ["4"], "fingerDelaySeconds": 0.5})");
    EXPECT_EQ(HitAt(Spot(At(2)).point), At(2));
    EXPECT_EQ(HitAt(Spot(At(1)).point), "Mask");
    EXPECT_TRUE(IsFingerOn(At(0)));
    Run(0.25s);
    EXPECT_TRUE(IsFingerOn(At(1)));
    Run(0.4s);
    EXPECT_TRUE(IsFingerOn(At(2)));

    Drag(At(2), At(0));
    Run(0.2s);
    EXPECT_EQ(tutorial->GetCurrentStepIndex(), 3);
    EXPECT_TRUE(IsShown("Mask") && !IsShown("Finger") && !IsShown("Talk"));
    Tap(At(4));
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
    late->Get<TutorialClickRelay>()->Clicked();
    EXPECT_TRUE(tutorial->IsRunning());
    Tap(late);
    EXPECT_FALSE(tutorial->IsRunning());
}

TEST_F(MergeTutorial, AnOrderStepPointsAtTheButtonAndTheNextWaitsForTheSubmission) {
    Start(R"({"type": "CompleteOrder"}, {"type": "ProduceTap", "args": ["4"], "minSubmittedOrderCountToEnter": 1})");
    EXPECT_TRUE(ShowsNothing());
    game->Grid()->SetCell({1, 0}, 2);
    Step(2);
    EXPECT_TRUE(IsFingerOn("BtnAccomplish"));
    Tap("BtnAccomplish");
    Tap(At(4));
    EXPECT_EQ(tutorial->GetCurrentStepIndex(), 1);
    EXPECT_TRUE(ShowsNothing());
    Run(0.4s);
    EXPECT_TRUE(IsFingerOn(At(4)));
}

TEST_F(MergeTutorial, TheSecondOrderJumpsToTheFifthStepIfThereIsOne) {
    for (const auto& [count, first, expected] : {std::tuple(6, 99, 4), {6, -3, 4}, {4, 99, 3}, {4, -3, 0}}) {
        Start(Join(std::vector<std::string>(count, TapProducer), ","), first);
        orders->IssueGameplayOrder1();
        EXPECT_EQ(tutorial->GetCurrentStepIndex(), expected);
    }
    tutorial->ForceBeginStepAtIndex(7);
    tutorial->ForceBeginStepById(5);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("索引 7 越界（0..3）"), HasSubstr("ID: 5。现有步骤: 0, 0, 0, 0")));
}

TEST_F(MergeTutorial, BadArgumentsAreWarnedAboutAndShowNothing) {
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

using ShippedMergeGame = MergeWorld;

TEST_F(ShippedMergeGame, NoStrayDropSpoilsTheFirstStep) {
    Prepare();
    Open();
    const Rows start = Board();
    for (int key = 0; key < game->Grid()->CellCount(); ++key)
        if (const Cell cell = CellOfKey(key, 7); cell != Cell{3, 4})
            Drag(At(2, 4), player::NameOf(cell), 1);
    Run(0.5s);
    EXPECT_EQ(Board(), start);
}

TEST_F(ShippedMergeGame, BothOrdersCanBeFilledWhateverTheProducersDraw) {
    Prepare();
    for (int seed = 0; seed < 100; ++seed) {
        MergeGrid grid(game->config, seed);
        grid.FillRandom();
        ASSERT_TRUE(grid.TryMerge({2, 4}, {3, 4}));
        for (const MergeOrderDefinition& order : {orders->inspectorPreset0, orders->inspectorPreset1}) {
            for (int moves = 0; !grid.TryConsumeForOrder(order); ++moves) {
                const auto move = player::ChooseMove(grid, *game->config, order);
                ASSERT_TRUE(move && moves < 300) << "seed " << seed;
                if (!grid.TryMerge(move->from, move->to)) {
                    const MergeGrid::Production drawn = grid.TryBeginProduce(move->from).value();
                    grid.ApplyProduce(drawn.dest, drawn.index);
                }
            }
        }
    }
}

}  // namespace
