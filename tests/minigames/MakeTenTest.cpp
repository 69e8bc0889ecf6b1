/*
 * Plays small boards of the UIA11 game with simulated fingers and compares the cells left, the
 * positions and the reports. Lay wraps the rows in a level template, puts it in place of the
 * game's own levels and starts level 0. Cell and At then find cells by the row and column in their
 * node names, both counted from 1, while Cells prints what the components themselves say. Time
 * passes only when a test runs or steps it, so a board can be caught in the middle of a fall or of
 * a countdown. A test that lays a second board first destroys the old view.
 */
#include "GameView.h"
#include "engine/scene/TypeRegistry.h"
#include "minigames/a11/UIA11GridLayout.h"

namespace {

class MakeTen : public GameView {
protected:
    /// `rows` is the inside of a JSON list, and `settings` that of the board's fields.
    void Lay(const std::string& rows, const std::string& settings = R"("TargetCount": 9)") {
        Open("UIA11");
        // The board under test becomes the only entry of the list.
        game.As<UIA11>()->Config->Leves = {
            Original(R"({"name": "Level", "template": "templates/minigames/a11/Board", "size": 1000,
            "components": {"Level": {)" +
                     settings + R"(}},
            "overrides": {"lst_grids": {"components": {"UIA11GridFill": {"rows": [)" +
                     rows + "]}}}}}")
                .Get<Level>()};
        Start(0);
    }

    Ref<Node> Cell(int row, int column) const {
        return view->Find(fmt::format("Level/lst_grids/grid_r{:02}_c{:02}", row, column));
    }
    // The lookup is by name at each call, so after a cascade this gives the spot of whichever cell
    // now bears that row and column.
    Vec2 At(int row, int column) const { return driver::Spot(Cell(row, column)).point; }

    /// Each cell as row, column and number, in drawing order.
    std::string Cells() const {
        std::vector<std::string> cells;
        for (const auto cell : view->GetAllInChildren<UIA11GridCell>())
            cells.push_back(fmt::format("{}{}={}", cell->Row, cell->Column, cell->Value));
        return Join(cells, " ");
    }
};

// The board is 3 over 7 4 over 3 6 4. Refused in turn are a neighbour with the wrong sum (3 + 4 =
// 7), a drop 45% of the way to the 7, a pull upwards away from the board, a 6 dropped 40 below the
// 4 beside it although they make ten, and a full-length drag that begins 80 units off the cell's
// centre on both axes. The last drag goes 55% of the way to the 7 and removes the pair.
TEST_F(MakeTen, OnlyADragOfHalfTheWayToANeighbourThatMakesTenRemovesAPair) {
    Lay(R"("3", "7 4", "3 6 4")");
    const std::string before = Cells();
    const Vec2 top = At(1, 1);
    // The offset is in the cell's own units, so it is scaled to world units before it is added to
    // a screen spot.
    const Vec2 corner = top + Vec2(Cell(1, 1)->WorldScale()) * Vec2(80, 80);
    const std::pair<Vec2, Vec2> refused[] = {
        {top, At(2, 2)},
        {top, Lerp(top, At(2, 1), 0.45f)},
        {top, top + Vec2(0, 90)},
        {At(3, 2), At(3, 3) - Vec2(0, 40)},
        {corner, corner + At(2, 1) - top},
    };
    for (const auto& [from, to] : refused) {
        driver::Drag(from, to);
        // The wait lets a refused cell glide home, since the next drag begins from the positions
        // measured above.
        Run(0.3s);
        EXPECT_EQ(Cells(), before);
        EXPECT_EQ(At(1, 1), top);
    }
    driver::Drag(top, Lerp(top, At(2, 1), 0.55f));
    Run(0.3s);
    EXPECT_EQ(Cells(), "22=4 31=3 32=6 33=4");
    EXPECT_EQ(TextOf("UIScore"), "1/9");
}

// Removing 4 and 6 leaves holes at rows 3 and 4. Either 2 or 3 falls to the bottom, then the other
// one or the 1 takes row 3, and a falling 1 may stop in either column of row 2. These choices give
// the six accepted boards; the 8 stays where it is in all of them.
TEST_F(MakeTen, CellsCascadeIntoTheHolesAndABoardWithoutPairsIsLost) {
    Lay(R"("1", "2 3", "4", "6 8")");
    const Vec2 bottom = At(4, 1);
    driver::Drag(Cell(3, 1), Cell(4, 1));
    Run(1s);
    EXPECT_THAT(Cells(), testing::AnyOf("22=3 31=1 41=2 42=8", "21=1 31=3 41=2 42=8", "22=1 31=3 41=2 42=8",
                                        "21=2 31=1 41=3 42=8", "21=1 31=2 41=3 42=8", "22=1 31=2 41=3 42=8"));
    EXPECT_EQ(At(4, 1), bottom);
    DestroyNow(view);
    // Whatever the first board reported must not count for the second.
    reports.clear();

    // Taking away 3 and 7 leaves 1 and 2, which cannot make ten, while the target of 9 is still
    // far off.
    Lay(R"("1", "2 3", "7")");
    driver::Drag(Cell(2, 2), Cell(3, 1));
    Run(1s);
    EXPECT_THAT(reports, ElementsAre("lost 0"));
}

// 3 and 7 reach the target of one pair, but the pause comes right after the release. No step
// follows Resume before the check, so the report has to come from within that call.
TEST_F(MakeTen, AWinDuringAPauseIsReportedOnResume) {
    Lay(R"("3", "7 4")", R"("TargetCount": 1)");
    driver::Press(Cell(1, 1));
    driver::MoveTo(Cell(2, 1));
    driver::Release();
    game->Pause();
    Run(1s);
    EXPECT_THAT(reports, IsEmpty());
    game->Resume();
    EXPECT_THAT(reports, ElementsAre("won 0"));
}

TEST_F(MakeTen, HidingTheViewDuringAFallOnlyHoldsItUp) {
    Lay(R"("1", "2 3", "7")", R"("TargetCount": 1)");
    const Vec2 bottom = At(3, 1);
    driver::Drag(Cell(2, 2), Cell(3, 1));
    // Three frames are enough for the fall to begin but not to end.
    Step(3);
    view->SetActive(false);
    Run(1s);
    view->SetActive(true);
    // A whole second has passed while hidden, yet the cell is still short of the bottom. It needs
    // Resume as well as being shown again before it goes on.
    EXPECT_NE(At(3, 1), bottom);
    game->Resume();
    Run(1s);
    EXPECT_EQ(At(3, 1), bottom);
    EXPECT_THAT(reports, ElementsAre("won 0"));
}

// 3 with 5 or with 4 never makes ten, so no drag here can remove a pair. The slow return of 2
// seconds leaves time to grab the cell again after 10 frames, and its home must remain the slot
// and not the place where it was grabbed.
TEST_F(MakeTen, ACellEndsAtHomeWhateverInterruptsItsDrag) {
    Lay(R"("3", "5 4")", R"("snapBackDuration": 2)");
    const Vec2 home = At(1, 1);
    driver::Drag(home, At(2, 1));
    Step(10);
    driver::Drag(At(1, 1), At(2, 2));  // grabbed on its way back
    Run(3s);
    EXPECT_EQ(At(1, 1), home);

    driver::Press(home);
    // The finger goes twice the distance to the neighbour, but the cell stops at the neighbour's
    // spot.
    driver::MoveTo(At(2, 1) * 2.0f - home);
    EXPECT_LT(glm::distance(At(1, 1), At(2, 1)), 0.1f);
    driver::Press(At(2, 2), 1);
    driver::MoveTo(home, 1);
    driver::Release(0);
    Run(3s);
    EXPECT_EQ(At(1, 1), home);

    // Finger 1 is still down. Nothing steps between Pause and the check, so Pause itself must
    // leave the cell at home.
    game->Pause();
    EXPECT_EQ(Cell(2, 2)->AnchoredPosition(), Cell(2, 2)->Get<UIA11GridCell>()->HomePosition);
}

// The clock rounds up: after 1.9 of the 2 seconds, the small rest still shows as 1. The closing
// step of 0.3 seconds is longer than that rest, and the clock must stop at 0 and not go below it.
TEST_F(MakeTen, TheCountdownShowsWholeSecondsAndLosesAtZero) {
    Lay(R"("3", "5 4")", R"("Timeout": 2)");
    EXPECT_EQ(TextOf("UILevel"), "第0关");
    EXPECT_EQ(TextOf("UITimeCouter"), "2秒");
    Run(1.9s);
    EXPECT_EQ(TextOf("UITimeCouter"), "1秒");
    EXPECT_THAT(reports, IsEmpty());
    world->Step(0.3f);
    EXPECT_EQ(TextOf("UITimeCouter"), "0秒");
    EXPECT_THAT(reports, ElementsAre("lost 0"));
}

/// Pauses a game while the application is paused, as the scripts do.
class PauseFollower : public Component {
public:
    void OnApplicationPause(bool paused) override { paused ? game->Pause() : game->Resume(); }

    Ref<MiniGame> game;
};

// The game sleeps while it is paused, and the restore that wakes it comes after the sleep has passed.
TEST_F(MakeTen, APausedCountdownLosesNothingOverSeveralPauses) {
    Lay(R"("3", "5 4")", R"("Timeout": 6)");
    // The component type belongs to this test, so it has to be registered before a node can carry
    // it.
    The<TypeRegistry>().Add<PauseFollower>();
    view->Add<PauseFollower>()->game = game;
    for (int pause = 0; pause < 4; ++pause) {
        RunAsleep(1s, [&] { world->SetPaused(true); });
        RunAsleep(1.5s, [&] { world->SetPaused(false); });
    }
    RunAsleep(1.9s);
    EXPECT_EQ(TextOf("UITimeCouter"), "1秒");
    EXPECT_THAT(reports, IsEmpty());
    RunAsleep(0.2s);
    EXPECT_THAT(reports, ElementsAre("lost 0"));
}

TEST_F(MakeTen, ABoardWithoutItsRootWarnsOnce) {
    Build(R"({"name": "Level", "components": {"Level": {}}})", canvas);
    // Several frames pass, so a warning given anew in each frame would show up more than once.
    Step(5);
    EXPECT_THAT(TakeWarnings(), ElementsAre("Level could not find lst_grids."));
}

// The board has 1 + 2 + 3 + 2 = 8 cells, an even number, so they can be filled with pairs that
// make ten. The loop stops before 5 because that number is its own partner.
TEST_F(MakeTen, RandomNumbersComeInPairs) {
    Lay(R"("1", "1 1", "1 1 1", "1 1")");
    game.As<UIA11>()->currentLevel->GenRandomLevelData();
    std::map<int, int> counts;
    for (const auto cell : view->GetAllInChildren<UIA11GridCell>())
        ++counts[cell->Value];
    for (int number = 1; number < 5; ++number)
        EXPECT_EQ(counts[number], counts[10 - number]);
}

TEST_F(MakeTen, TheLayoutToolPlacesAndNamesRowByRow) {
    const Ref<Node> root = Node::CreateRect("Grids");
    const Ref<UIA11GridLayout> layout = root->Add<UIA11GridLayout>();
    EXPECT_EQ(layout->GetTargetCount(), 70);
    for (int i = 0; i < 4; ++i)
        Node::CreateRect("Spare", root);
    // The separators are mixed on purpose. The x is skipped without taking a row, while the 0
    // makes an empty row 2, which is why the two cells of the last number are named as row 3.
    layout->rowCounts = "1; x\n0,\t2";
    layout->OnSettingsChanged();
    EXPECT_EQ(root->Find("grid_r01_c01")->AnchoredPosition(), Vec2(20, 620));
    // Two rows down from 620 at 72.5 each gives 475, and the second of two columns lies 82 to the
    // right of the single cell above.
    EXPECT_EQ(root->Find("grid_r03_c02")->AnchoredPosition(), Vec2(102, 475));
    // The numbers add up to three cells, so the fourth child is left over and keeps its name.
    EXPECT_EQ(root->Child(3).Name(), "Spare");
}

}  // namespace
