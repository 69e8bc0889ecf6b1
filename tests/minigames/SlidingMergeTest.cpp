/*
 * Plays boards of the UIA12 game, where a cell slides along a row or column and merges with an
 * equal one. Lay draws a board from strings, one digit per cell, and starts it as level 0;
 * player::Slide then makes moves and Rows prints the result in the same notation. Slots in moves
 * are written column first, so 31 is the fourth column of the second row. Lay can be called
 * repeatedly within a test because it destroys the view before it and clears the reports.
 */
#include "GameView.h"

namespace {

class SlidingMerge : public GameView {
protected:
    /// Each digit is a cell of that level. `target` is the inside of the level's fields.
    void Lay(const std::vector<std::string>& rows, const std::string& target = R"("TargetLevel": 9)") {
        std::vector<std::string> cells;
        for (int row = 0; row < std::ssize(rows); ++row)
            for (int column = 0; column < std::ssize(rows[row]); ++column)
                if (rows[row][column] != '.')
                    cells.push_back(fmt::format(
                        R"({{"size": 1, "position": [{}, {}], "components": {{"Image": {{}}, "A12UICell": {{"Level": {}}}}}}})",
                        -340 + 234 * column, 420 - 215 * row, rows[row][column]));
        // On the first call there is no view yet, and the call has to accept that.
        DestroyNow(view);
        reports.clear();
        Open("UIA12");
        game.As<UIA12>()->Config->Levels = {Original(R"({"name": "Level", "template": "templates/minigames/a12/Board",
            "components": {"A12LevelConfig": {)" + target +
                                                     R"(}},
            "overrides": {"Grid": {"children": [)" + Join(cells, ",") +
                                                     "]}}}")
                                                .Get<A12LevelConfig>()};
        Start(0);
        // Found only after the start, because the container comes with the level. A later Start
        // makes another one, so this must then be looked up again.
        grid = view->GetInChildren<A12UICellContainer>();
    }

    /// The first two rows. A cell that is off its slot shows as "?".
    std::string Rows() const {
        // Four slots and the slash make a stride of 5, so slot (2, 1) is at index 7. A cell below
        // the second row gives an index past the end, and at() throws.
        std::string rows = "..../....";
        for (const auto cell : grid->Owner().GetAllInChildren<A12UICell>()) {
            const Vec2i slot = grid->SlotOf(*cell);
            // Positions are compared exactly and as for a cell of one slot. A cell still moving
            // shows as "?", and so does one that is two slots wide.
            const bool onSlot = cell->Owner().AnchoredPosition() == grid->GridToLocalPosition(slot, {1, 1});
            rows.at(slot.y * 5 + slot.x) = onSlot ? static_cast<char>('0' + cell->Level) : '?';
        }
        return rows;
    }

    Vec2 At(std::string_view slot) const { return player::SlotSpot(*grid, slot); }

    Ref<A12UICellContainer> grid;
};

// Lay puts the cell at (-340, 420), which is 11 and 10 units off the first slot, to prove that it
// snaps to (-351, 430).
TEST_F(SlidingMerge, CellsSnapToTheGridAndHalvesGoToTheEvenSlot) {
    Lay({"1"});
    // Slots are 234 by 215 apart with gaps of 6: 4 * 234 - 6 = 930 and 5 * 215 - 6 = 1069.
    EXPECT_EQ(grid->Owner().Size(), Vec2(930, 1069));
    EXPECT_EQ(grid->Owner().Child(0).AnchoredPosition(), Vec2(-351, 430));
    // 2.5 goes down to 2 and 3.5 goes up to 4, as both halves take the even neighbour.
    EXPECT_EQ(grid->LocalPositionToGrid({-351 + 234 * 2.5f, 430 - 215 * 3.5f}, {1, 1}), Vec2i(2, 4));
    // A slot outside the grid is pulled inside first. A cell two wide can begin at column 2 at
    // most, and its centre lies half a slot further: -351 + 2 * 234 + 117 = 234. Row -1 becomes
    // row 0.
    EXPECT_EQ(grid->GridToLocalPosition({9, -1}, {2, 1}), Vec2(234, 430));
}

// A diagonal drag follows its longer axis, so 00-31 ends at 30. The first cell in the way decides:
// an equal one merges, any other stops the mover in the slot before it. Two cells of level 6 only
// stop each other, a blocked neighbour allows no move at all, and a drag from an empty slot moves
// nothing.
TEST_F(SlidingMerge, ACellSlidesAlongOneAxisAsFarAsTheFirstInItsWay) {
    const struct {
        std::vector<std::string> before;
        std::string move, after;
    } cases[] = {
        {{"1..."}, "00-31", "...1/...."},         {{"1.1."}, "00-30", "..2./...."},
        {{"1.21"}, "00-30", ".121/...."},         {{"12.1"}, "30-00", "121./...."},
        {{"6.6."}, "00-20", ".66./...."},         {{"3...", "3..."}, "01-00", "4.../...."},
        {{"1...", "2..."}, "00-04", "1.../2..."}, {{"1..."}, "10-30", "1.../...."},
    };
    for (const auto& [before, move, after] : cases) {
        Lay(before);
        player::Slide(*view, move);
        EXPECT_EQ(Rows(), after) << before[0] << " " << move;
    }
}

TEST_F(SlidingMerge, AResultThatDoesNotFitIsNoMerge) {
    Lay({"1..1", "113."});
    // Cells[1] describes level 2, so the product of two 1s now needs two slots.
    grid->Config->Cells[1]->Width = 2;
    // At column 3 the wide product would stick out of the grid, and at 11 it would cover the 3
    // next to it. The first cell therefore stops at column 2 and the second stays.
    player::Slide(*view, "00-30 01-11");
    EXPECT_EQ(Rows(), "..11/113.");
    // In the other direction the product has 01 and 11 to itself, so the merge goes through.
    player::Slide(*view, "11-01");
    EXPECT_EQ(Rows(), "..11/?.3.");
    // Two slots less the gap make 2 * 234 - 6 = 462.
    EXPECT_EQ(grid->Owner().Child(3).Size(), Vec2(462, 209));
}

// The 1 can get no further than slot 10, at x = -351 + 234 = -117, because of the 2 beyond it. On
// its way back from the drag it swings 16 units past that slot before it settles.
TEST_F(SlidingMerge, ABounceOvershootsAndAPauseOrASecondFingerStrandsNoCell) {
    Lay({"1.2.", "3..."});
    const Node& cell = grid->Owner().Child(0);
    driver::Drag(At("00"), At("20"));
    // Starting from 0 is enough, since the slot itself lies left of it.
    float leftmost = 0;
    for (int frame = 0; frame < 20; ++frame, Step())
        leftmost = std::min(leftmost, cell.AnchoredPosition().x);
    EXPECT_NEAR(leftmost, -117 - 16, 0.2);

    driver::Press(At("10"));
    driver::MoveTo(At("20"));
    // The second finger tries to move the 3 while the first still holds the 1. The 3 must stay,
    // and lifting the second finger must not end the first one's drag.
    driver::Press(At("01"), 1);
    driver::MoveTo(At("31"), 1);
    driver::Release(1);
    game->Pause();
    // There is no step after Pause, so the held cell has to be back on its slot at once.
    EXPECT_EQ(Rows(), ".12./3...");
    driver::Release();
    // The game is still paused, so this slide changes nothing.
    player::Slide(*view, "10-00");
    EXPECT_EQ(Rows(), ".12./3...");
}

TEST_F(SlidingMerge, AGameThatWasHiddenTakesNoMoveUntilItIsResumed) {
    // Hiding the view pauses it; hiding its level alone does not, so that one is paused first.
    for (const std::string hidden : {"view", "level"}) {
        Lay({"11"}, R"("TargetLevel": 2)");
        if (hidden == "level")
            game->Pause();
        Node& node = hidden == "view" ? *view : *view->Find("Level");
        node.SetActive(false);
        node.SetActive(true);
        Step();
        // Being visible again is not enough: the same slide that would win is ignored here and
        // wins after Resume.
        player::Slide(*view, "00-10");
        EXPECT_EQ(Rows(), "11../....") << hidden;
        game->Resume();
        player::Slide(*view, "00-10");
        EXPECT_THAT(reports, ElementsAre("won 0")) << hidden;
    }
}

TEST_F(SlidingMerge, ACellThatIsHiddenInTheMiddleOfADragIsPutDownOnAFreeSlot) {
    Lay({"1.2.", "3..."});
    driver::Press(At("00"));
    driver::MoveTo(At("20"));
    Step();
    // The canvas goes inactive while the finger is still down, so no release reaches the cell in
    // the usual way. It must end on slot 10, the free one before the 2, and can be dragged from
    // there afterwards.
    canvas->SetActive(false);
    Step();
    canvas->SetActive(true);
    Step();
    driver::Release();
    Run(0.5s);
    EXPECT_EQ(Rows(), ".12./3...");
    player::Slide(*view, "10-00");
    EXPECT_EQ(Rows(), "1.2./3...");
}

// The board holds 1 1 2, 2 2 and 3 3, and each case wins or loses on its last move only. The 3s
// present at the start win nothing: cells made by merging count.
TEST_F(SlidingMerge, EachTargetEndsTheLevelWithItsLastMove) {
    const struct {
        std::string target, moves, last, result;
    } cases[] = {
        {R"("TargetLevel": 3)", "00-10", "02-12", "won 0"},
        {R"("TargetType": "Count", "TargetLevel": 3, "Count": 2)", "02-12 00-10 01-11", "10-20", "won 0"},
        {R"("TargetType": "Count", "TargetLevel": 3)", "00-10", "01-11", "won 0"},
        {R"("TargetType": "Step", "TargetLevel": 4, "Step": 2)", "20-30", "02-12", "won 0"},
        {R"("TargetType": "Step", "TargetLevel": 4, "Step": 2)", "00-10 10-12 20-30 01-02", "30-31", "lost 0"},
    };
    for (const auto& [target, moves, last, result] : cases) {
        Lay({"112.", "22..", "33.."}, target);
        if (result == "lost 0")
            grid->Config->Cells[2] = nullptr;  // so that its merges of level 2 bounce, which is no step
        player::Slide(*view, moves);
        EXPECT_THAT(reports, IsEmpty()) << target;
        player::Slide(*view, last);
        EXPECT_THAT(reports, ElementsAre(result)) << target;
    }
    EXPECT_THAT(TakeLog(), testing::Contains("UIA12 level 0 target progress: target=(目标类型=Step, 目标等级=4, "
                                             "步数限制=2), progress=(当前合成等级=4/4, 已用步数=1/2)"));
}

// With 1.2 seconds less one frame, the clock shows 2. In the second board neither a time limit nor
// a step limit is set, so two steps end nothing and the clock is hidden.
TEST_F(SlidingMerge, TheClockRoundsUpAndIsHiddenWithoutALimit) {
    Lay({"11"}, R"("TargetType": "Move", "Timeout": 1.2)");
    EXPECT_EQ(TextOf("UITimeCouter"), "2秒");
    player::Slide(*view, "00-10");
    Run(2s);
    EXPECT_THAT(reports, ElementsAre("lost 0"));

    Lay({"1"}, R"("TargetType": "Step", "TargetLevel": 2)");
    player::Slide(*view, "00-10 10-20");
    EXPECT_FALSE(view->Find("UITimeCouter")->IsActive());
    EXPECT_THAT(reports, IsEmpty());
}

TEST_F(SlidingMerge, TheNextLevelTakesTheOldOnesPlaceInTheDrawingOrder) {
    Lay({"1"});
    // Moves the level away from its usual place, so that the next one cannot land there by chance.
    view->Find("Level")->SetSiblingIndex(1);
    Start(0);
    EXPECT_TRUE(view->Child(1).Get<A12LevelConfig>());
    // Search::All widens the search, so an old level that was merely hidden would be counted as
    // well.
    EXPECT_EQ(view->GetAllInChildren<A12LevelConfig>(Search::All).size(), 1u);
}

}  // namespace
