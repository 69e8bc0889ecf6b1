/*
 * Checks the rules of the model without opening the game: configuration, grid operations,
 * production, orders and hint pairs. A test lays out a board from text, calls the grid directly,
 * and then compares the resulting text and the operations the grid announced. Types in texts,
 * products and orders count from 1, while the indices that the grid and the merge rules work with
 * count from 0.
 */
#include <map>

#include "engine/scene/TypeRegistry.h"
#include "merge/Boards.h"
#include "merge/model/HintPairs.h"
#include "merge/model/MergeOrder.h"
#include "support/World.h"

namespace {

using namespace boards;
using namespace engine;
using namespace merge;
using namespace support;
using testing::ElementsAre;
using Op = MergeGridOperationType;

class MergeModel : public World {
protected:
    /// Types 1 to 3 are a chain, 4 produces 1 and 2, and 5 is the top.
    MergeModel() {
        using enum MergeMaterialFlags;
        // The third material has no Merge flag, so the chain stops at type 3 although a fourth
        // material follows. The fourth lists type 1 three times and type 2 once, which weights its
        // products three to one.
        config->materials = {MergeMaterial{.flags = Merge}, MergeMaterial{.flags = Merge}, MergeMaterial{},
                             MergeMaterial{.flags = Producer, .producibleTypes = {1, 1, 1, 2}},
                             MergeMaterial{.flags = Merge}};
    }

    // Replaces the previous grid, so a reference returned earlier must not be relied on for the
    // old board. The listener is added after the fill, so `operations` holds only what the test
    // itself causes.
    MergeGrid& Board(const Rows& rows) {
        Lay(*config, rows);
        grid.emplace(config, 7).FillRandom();
        operations.clear();
        grid->GridChangedWithOp.Add(nullptr, [this](const MergeGridOperation& each) { operations.push_back(each); });
        return *grid;
    }

    std::shared_ptr<MergeGameConfig> Load(const std::string& fields) {
        The<TypeRegistry>().Add<MergeGameConfig>();
        // The same file name is used for each load, so the asset from an earlier call has to be
        // released before the new text can be read. That works only if nothing holds the old
        // configuration any more.
        The<Assets>().ReleaseUnused();
        PutFile("Board.json", R"({"type": "MergeGameConfig", )" + fields + "}");
        return The<Assets>().Load<MergeGameConfig>("Board.json");
    }

    std::shared_ptr<MergeGameConfig> config = std::make_shared<MergeGameConfig>();
    std::optional<MergeGrid> grid;
    std::vector<MergeGridOperation> operations;
};

TEST_F(MergeModel, AHandEditedConfigurationIsBroughtIntoRange) {
    // Three columns below zero become one, which leaves cells 0 and 1. Index 50 is brought to 1
    // and index -1 to 0, and the later placement wins a shared cell: cell 1 ends as ".B", not
    // "2L". Type -8 becomes none and type 99 becomes 4, the number of materials.
    auto loaded = Load(R"("columns": -3, "rows": 2, "materials": [{"type": 9, "producibleTypes": [0, 7]}, null, {}, {}],
        "initialPlacements": [{"cellIndex": 1, "materialType": 2, "lockState": "Locked"},
                              {"cellIndex": 50, "materialType": -8, "lockState": "Box"},
                              {"cellIndex": -1, "materialType": 99}])");
    EXPECT_EQ(loaded->materials[0]->type, 1);
    EXPECT_THAT(loaded->materials[0]->producibleTypes, ElementsAre(1, 3));
    EXPECT_EQ(loaded->GetFlags(1), MergeMaterialFlags::None);
    grid.emplace(std::move(loaded)).FillRandom();
    EXPECT_EQ(RowsOf(*grid), (Rows{"4", ".B"}));

    // The grid took over the loaded configuration, so it has to go before the next `Load` can
    // replace that asset.
    grid.reset();
    EXPECT_EQ(Load(R"("materials": [{"flags": "Producer|Merge"}])")->TryGetMergeResult(0, 0), 1);
    // The product is 10,000,000,000 cells, more than a 32-bit integer holds, so the load must fail
    // and name the file.
    EXPECT_THAT([&] { Load(R"("columns": 100000, "rows": 100000)"); }, FailsWith("Board.json"));
}

TEST_F(MergeModel, OnlyEqualMergeableMaterialsMerge) {
    struct Case {
        int a, b, namedResult;
        std::optional<int> expected;
    };
    // A named result is a type, so 3 yields index 2, and it may even point back down the chain.
    // With 0, or with 6, which is beyond the five materials, the next index is used: 0 and 0 give
    // 1. The top has no next one and merges only when a result is named. Index 2 never merges, as
    // it lacks the flag.
    const Case cases[] = {{0, 0, 0, 1},  {0, 1, 3, {}}, {0, 0, 3, 2}, {0, 0, 6, 1},    {1, 1, 1, 0},
                          {2, 2, 4, {}}, {4, 4, 0, {}}, {4, 4, 1, 0}, {-1, -1, 0, {}}, {5, 5, 0, {}}};
    for (const Case& each : cases) {
        for (auto& material : config->materials)
            material->mergeResultType = each.namedResult;
        EXPECT_EQ(config->TryGetMergeResult(each.a, each.b), each.expected) << &each - cases;
    }
}

TEST_F(MergeModel, LocksAndBoxesDecideWhatTheLeftCellMayDoToTheRight) {
    struct Case {
        bool (MergeGrid::*operation)(Cell, Cell);
        const char* before;
        const char* after;
    };
    const auto move = &MergeGrid::TryMoveToEmpty, merge = &MergeGrid::TryMerge, swap = &MergeGrid::TrySwap;
    // A case without an `after` must be refused and leave the board as it was. A boxed cell may
    // receive a move into its empty space but not a merge, and a locked one may receive both but
    // not a swap.
    const Case cases[] = {
        {move, "1 .", ". 1"},   {move, "1 .L", ". 1L"}, {move, "1 .B", ". 1B"}, {move, "1L ."},  {move, "1B ."},
        {move, "1 2"},          {move, ". ."},          {merge, "1 1", ". 2"},  {merge, "1L 1"}, {merge, "1B 1"},
        {merge, "1 1L", ". 2"}, {merge, "1 1B"},        {merge, "1 2"},         {merge, ". ."},  {swap, "1 2", "2 1"},
        {swap, "1 .", ". 1"},   {swap, "1 2L"},         {swap, "1B 2"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.before);
        MergeGrid& board = Board({each.before});
        // A cell paired with itself, or with column 2 beyond this two-cell board, is refused; the
        // count below shows that these attempts announce nothing.
        EXPECT_FALSE((board.*each.operation)({0, 0}, {0, 0}));
        EXPECT_FALSE((board.*each.operation)({0, 0}, {2, 0}));
        EXPECT_EQ((board.*each.operation)({0, 0}, {1, 0}), each.after != nullptr);
        EXPECT_EQ(RowsOf(board)[0], each.after ? each.after : each.before);
        EXPECT_EQ(operations.size(), each.after ? 1u : 0u);
    }
}

TEST_F(MergeModel, AMergeOpensTheBoxesBesideItAndThenTellsItsListeners) {
    MergeGrid& board = Board({"2B 4B 2B", "1 1L 3B", ". .B ."});
    std::string heard;
    board.AfterMerge.Add(nullptr, [&](Cell cell) { heard += fmt::format("merged {},{}", cell.col, cell.row); });
    board.GridChangedWithOp.Add(nullptr, [&](const MergeGridOperation&) { heard += "operation, "; });
    board.GridChanged.Add(nullptr, [&] { heard += "changed, "; });

    ASSERT_TRUE(board.TryMerge({0, 1}, {1, 1}));
    // Only the four direct neighbours open, so the boxes in the corners stay. The producer 4 comes
    // out free, the 3 comes out locked, and the empty box leaves a locked empty cell.
    EXPECT_EQ(RowsOf(board), (Rows{"2B 4 2B", ". 2 3L", ". .L ."}));
    // The listeners were added in another order, so this sequence comes from the grid. One merge
    // gives one notice of each kind, however many boxes it opens.
    EXPECT_EQ(heard, "changed, operation, merged 1,1");
    EXPECT_THAT(operations, ElementsAre(MergeGridOperation{Op::Merge, Cell{0, 1}, Cell{1, 1}, 1}));
}

TEST_F(MergeModel, AProducerDrawsEvenlyAmongFreeCellsAndByWeightAmongProducts) {
    MergeGrid& board = Board({"4L . .B .L 1 4B"});
    // In turn: not a producer, a producer still in its box, and a cell off the board.
    EXPECT_FALSE(board.TryBeginProduce({4, 0}) || board.TryBeginProduce({5, 0}) || board.TryBeginProduce({9, 0}));
    std::map<int, int> columns, indices;
    for (int i = 0; i < 1000; ++i) {
        // Beginning a production only draws a cell and a product; the board stays unchanged, so
        // all 1000 draws choose between columns 1 and 3. The box at column 2 is not free, but the
        // locked empty cell is.
        const MergeGrid::Production drawn = board.TryBeginProduce({0, 0}).value();
        ++columns[drawn.dest.col];
        ++indices[drawn.index];
    }
    EXPECT_EQ(columns[1] + columns[3], 1000);
    EXPECT_NEAR(columns[1], 500, 60);
    EXPECT_NEAR(indices[0], 750, 60);

    // Applying checks again: the boxed cell is refused, and so is index 4 although its cell is
    // free. Only the third call changes the board.
    board.ApplyProduce({2, 0}, 0);
    board.ApplyProduce({1, 0}, 4);
    board.ApplyProduce({3, 0}, 1);
    EXPECT_THAT(operations, ElementsAre(MergeGridOperation{Op::Produce, {}, Cell{3, 0}, 1}));

    // The left side of `||` runs first, so `grid` is already the new, full board when the right
    // side uses it.
    EXPECT_FALSE(Board({"4 1"}).CanProduce({0, 0}) || grid->TryBeginProduce({0, 0}));
    config->materials[3]->producibleTypes = {5};
    EXPECT_FALSE(Board({"4 ."}).TryBeginProduce({0, 0}));
}

TEST_F(MergeModel, AnOrderCountsRepeatsAndTakesItsItemsColumnByColumn) {
    MergeGrid& board = Board({". 2 2", "2L 3B ."});
    const auto progress = [&](std::vector<int> types) {
        return MergeOrderEvaluation::GetProgress(&board, config.get(), {std::move(types)});
    };
    // Each item serves one slot: the single 3 meets the first slot and leaves the third unmet.
    // Locked and boxed items count too.
    EXPECT_THAT(progress({3, 1, 3}).eachSlotOk, ElementsAre(true, false, false));
    EXPECT_FALSE(progress({3, 1, 3}).orderComplete);
    EXPECT_TRUE(progress({2, 3, 2}).orderComplete);
    EXPECT_TRUE(progress({2, 6}).eachSlotOk.empty());
    EXPECT_FALSE(progress({}).orderComplete);
    EXPECT_THAT(MergeOrderDefinition::Clamped({{0, 9, 3}}, 5).materials, ElementsAre(1, 5, 3));

    EXPECT_FALSE(board.TryConsumeForOrder({{3, 3}}) || board.TryConsumeForOrder({{6}}) || board.TryConsumeForOrder({}));
    // Column 3 is off the board, and one bad cell refuses the whole plan, so the 2 at (1,0) stays.
    EXPECT_FALSE(board.TryConsumePlannedCells({1, 0}, {3, 0}));
    EXPECT_TRUE(board.TryConsumeForOrder({{2, 3, 2}}));
    // Going column by column, the locked 2 at (0,1) is taken first and then the one at (1,0),
    // which spares the 2 at (2,0). Locks and boxes outlive their items.
    EXPECT_EQ(RowsOf(board), (Rows{". . 2", ".L .B ."}));
    EXPECT_THAT(operations, ElementsAre(MergeGridOperation{Op::OrderSubmit}));
}

TEST_F(MergeModel, HintPairsAreDisjointDraggableAndStable) {
    struct Case {
        const char* row;
        std::vector<HintPair> previous, expected;
    };
    // Two locked items cannot pair, as one of them has to be draggable, and boxed items, type 3
    // and the top type give no pair. A previous pair that is still valid comes first with its
    // direction kept, such as (2,0) to (1,0). One that no longer matches or lies off the board is
    // dropped, and its cells can pair anew.
    const Case cases[] = {
        {"1 1 1", {}, {{0, 0, 1, 0}}},
        {"1L 1L 1 1", {}, {{0, 0, 2, 0}}},
        {"1L 1L 2B 2 5 5 3 3", {}, {}},
        {"2 1 1 2", {}, {{0, 0, 3, 0}, {1, 0, 2, 0}}},
        {"1 1 1 1", {{2, 0, 1, 0}}, {{2, 0, 1, 0}, {0, 0, 3, 0}}},
        {"1 2 1", {{0, 0, 1, 0}, {2, 0, 7, 0}}, {{0, 0, 2, 0}}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(FindMergeablePairs(Board({each.row}), *config, each.previous), each.expected) << each.row;
}

}  // namespace
