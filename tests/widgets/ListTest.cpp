/*
 * Drives the scrolling widgets with simulated taps and drags and checks which cells exist, where
 * they lie and which callbacks ran. Make builds a scroll view from a JSON description and stores
 * its content node in the fixture; Shown reads positions back from that node, so it must be set
 * first. Callbacks built with Note append to a log that TakeNotes returns and empties, which makes
 * the order of events part of the comparison. Positions are relative to the content's top left
 * corner, so lower rows have a more negative y.
 */
#include "WidgetWorld.h"
#include "engine/ui/Image.h"
#include "widgets/ui/CInfinityLoopComponent.h"
#include "widgets/ui/ExpandLoopScrollView.h"
#include "widgets/ui/ExpandTipsLoopScrollView.h"
#include "widgets/ui/FlipPageLoopScrollView.h"
#include "widgets/ui/ScrollRectExtend.h"

namespace widgets {
namespace {

using namespace engine;
using namespace support::driver;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class Lists : public WidgetWorld {
protected:
    /// A view of 350 x 350 with the given component, over a content that holds a cell of 100 x 100 and `others`.
    template <class T>
    T& Make(const std::string& fields, bool vertical = true, const std::string& others = "") {
        const std::string direction = vertical ? "Vertical" : "Horizontal";
        // Exactly one scroll axis is enabled, matching m_Direction. `fields` is pasted in after a
        // comma as JSON members of the component; `others` follows the cell directly and therefore
        // has to bring its own leading comma.
        const Ref<Node> node = Show(fmt::format(
            R"({{"name": "View", "size": 350, "components": {{
                "Image": {{}}, "ScrollView": {{"content": "Content", "horizontal": {}, "vertical": {}, "inertia": false}},
                "{}": {{"m_Direction": "{}", {}}}}},
                "children": [{{"name": "Content", "anchors": "top-left", "pivot": [0, 1], "size": 350, "children": [
                    {{"anchors": "top-left", "size": 100, "components": {{"Image": {{}}, "Button": {{}}}}}} {}]}},
                    {{"name": "First"}}, {{"name": "End"}}, {{"name": "m_ObjNavigation"}}]}})",
            !vertical, vertical, TypeOf<T>().name, direction, fields, others));
        // A later Make in the same test redirects Shown to the newer view.
        content = node->Find("Content");
        return *node->Get<T>();
    }

    // The number counts from one while the nodes are named from zero, so a click on the node "2"
    // is logged as 3.
    CellRecycler::CellCallback NoteCell(const std::string& text) {
        return [note = Note(text)](Node&, int number) { note(number); };
    }
    /// The content's active children as "name x,y".
    std::vector<std::string> Shown() const {
        // Inactive children are skipped because cells out of use may remain under the content as
        // hidden nodes.
        std::vector<std::string> shown;
        for (const Ref<Node> child : content->Children())
            if (const Vec2 at = child->AnchoredPosition(); child->IsActive())
                shown.push_back(fmt::format("{} {},{}", child->Name(), RoundToInt(at.x), RoundToInt(at.y)));
        return shown;
    }
    /// Drags the content by exactly that much, after a first move that passes the threshold.
    static void Pull(Vec2 way) {
        // `way` must not be zero, since normalizing it would give NaN. The lead of 16 units starts
        // the drag and is added to the end point as well, so the content travels by `way` alone.
        const Vec2 start = Spot("View").point;
        const Vec2 lead = glm::normalize(way) * 16.0f;
        Press(start);
        MoveTo(start + lead, 0, 1);
        MoveTo(start + lead + way, 0, 32);
        Release();
    }

    Ref<Node> content;
};

TEST_F(Lists, OnlyTheCellsInViewHaveNodes) {
    auto& list =
        Make<UILoopScrollView>(R"("m_RowSpacing": 10, "m_PointingFirstArrow": "First", "m_PointingEndArrow": "End")");
    EXPECT_THAT([&] { list.ShowList(1); }, support::FailsWith("before Init"));
    list.Init(NoteCell("fill"), NoteCell("click"));
    list.ShowList(20);
    // The height is 20 * 110 - 10 = 2190: no spacing follows the last row. The fourth cell starts
    // at 330, so 20 units of it are inside the view of 350.
    EXPECT_EQ(content->Size(), Vec2(350, 2190));
    EXPECT_THAT(Shown(), UnorderedElementsAre("0 0,0", "1 0,-110", "2 0,-220", "3 0,-330"));
    EXPECT_THAT(TakeNotes(), ElementsAre("fill 1", "fill 2", "fill 3", "fill 4"));
    EXPECT_TRUE(!list.m_PointingFirstArrow->IsActive() && list.m_PointingEndArrow->IsActive());

    // The view now spans 120 to 470. Cell 0 ended at 100 and is gone, while cell 4, starting at
    // 440, has come in.
    Pull({0, 120});
    EXPECT_THAT(Shown(), UnorderedElementsAre("1 0,-110", "2 0,-220", "3 0,-330", "4 0,-440"));
    Tap("Content/2");
    // With the mask set, the second tap on the same cell leaves no "click 3" in the log.
    list.tempMaskClickCallBack = true;
    Tap("Content/2");
    // UpdateCell takes the number counted from one. Number 1 is cell 0, which is out of view and
    // so not filled; number 2 is cell 1, which is.
    list.UpdateCell(1);
    list.UpdateCell(2);
    EXPECT_THAT(TakeNotes(), ElementsAre("fill 5", "click 3", "fill 2"));

    // Showing the same count again keeps the scroll position and resets the click mask. A
    // different count, as below, returns to the start.
    list.ShowList(20);
    EXPECT_THAT(content->AnchoredPosition(), IsAt(0, 120));
    EXPECT_FALSE(list.tempMaskClickCallBack);
    list.ShowList(10'000);
    EXPECT_THAT(content->AnchoredPosition(), IsAt(0, 0));
    list.ToItem(5000);
    Step();
    EXPECT_THAT(Shown(), testing::Contains("5000 0,-550000"));
    // At a pitch of 110, no more than five cells of 100 can touch a span of 350. ChildCount
    // includes hidden nodes, so this also proves that nodes are reused after the long jump.
    EXPECT_LE(content->ChildCount(), 5);
    EXPECT_TRUE(list.m_PointingFirstArrow->IsActive() && list.m_PointingEndArrow->IsActive());
    // A negative count is treated as an empty list, which turns both arrows off.
    list.ShowList(-1);
    EXPECT_THAT(Shown(), IsEmpty());
    EXPECT_FALSE(list.m_PointingFirstArrow->IsActive() || list.m_PointingEndArrow->IsActive());
}

TEST_F(Lists, LayOutGridsAndCellsOfTheirOwnSizes) {
    auto& list = Make<UILoopScrollView>(R"("m_ColSpacing": 10, "m_Row": 2, "m_IsClearList": false)", false);
    list.Init(nullptr);
    list.ShowList(6);
    const Ref<Node> kept = list.m_CellInfos[2].obj;
    // With m_IsClearList off, a shorter list hides the surplus cells and keeps the nodes of the
    // others, so cell 2 has the same node as before.
    list.ShowList(3);
    // A horizontal list fills downwards first: two cells in the first column, then cell 2 at the
    // top of the next.
    EXPECT_THAT(Shown(), UnorderedElementsAre("0 0,0", "1 0,-110", "2 110,0"));
    EXPECT_EQ(list.m_CellInfos[2].obj, kept);

    list.m_Row = 0;
    // Two sizes are given for four cells; the rest keep the template's 100. Starting at 10 with
    // gaps of 10, the cells begin at 10, 70, 380 and 490, and the content ends at 490 + 100 = 590.
    // Cell 2 begins beyond the view's 350 and is not shown.
    list.ShowList(4, {{50, 80}, {300, 80}});
    EXPECT_THAT(Shown(), UnorderedElementsAre("0 10,0", "1 70,0"));
    EXPECT_EQ(Find("Content/1").Size(), Vec2(300, 80));
    EXPECT_EQ(content->Size().x, 590);
}

TEST_F(Lists, SnapToTheCellWhoseCentreIsStillAhead) {
    auto& list = Make<UILoopScrollView>(R"("m_endDragItemToTop": true)");
    list.Init(nullptr);
    list.ShowList(20);
    // At 130 the centre of cell 1, at 150, is still ahead, so the list settles on that cell's top
    // at 100. The next pull reaches 160, past that centre, and cell 2 at 200 is chosen.
    Pull({0, 130});
    Run(0.5s);
    // The snap is a glide: after half a second it is still on its way.
    EXPECT_GT(content->AnchoredPosition().y, 100.1f);
    Run(0.1s);
    EXPECT_THAT(content->AnchoredPosition(), IsAt(0, 100));
    Pull({0, 60});
    Run(0.8s);
    EXPECT_THAT(content->AnchoredPosition(), IsAt(0, 200));
}

class Groups : public Lists {
protected:
    // The initializer of `list` has already run when this body starts, so the view exists. It is
    // made 800 high so that the small groups fit without scrolling.
    Groups() {
        const auto noteAs = [this](const std::string& text) {
            return [note = Note(text)](Ref<Node>, Ref<Node>, int group, int cell) { note(group, cell); };
        };
        list.Owner().SetSize({350, 800});
        list.Init(noteAs("fill"), noteAs("click"),
                  [note = Note("header")](int group, bool expanded, Node&) { note(group, expanded); });
    }

    // Make writes to `content` during this initialization, which works because the base class
    // Lists is constructed before the members of Groups.
    ExpandLoopScrollView& list = Make<ExpandLoopScrollView>(R"("m_RowSpacing": 10, "m_IsExpand": true)", true, R"(,
        {"name": "Button", "anchors": "top-left", "pivot": [0, 1], "size": [300, 50],
         "components": {"Image": {}, "Button": {}}, "children": [{"name": "background", "size": [300, 50]}]})");
};

TEST_F(Groups, CollapseAndExpandUnderTheirHeaders) {
    // The string holds the cell count of each group. A header takes 50 + 10 and a cell 100 + 10,
    // giving 3 * 60 + 5 * 110 = 730. A header is filled after its group's cells, with -1 as the
    // cell number.
    list.ShowList("3|0|2");
    EXPECT_THAT(Shown(), UnorderedElementsAre("0 0,-10", "0-0 0,-70", "0-1 0,-180", "0-2 0,-290", "1 0,-400",
                                              "2 0,-460", "2-0 0,-520", "2-1 0,-630"));
    EXPECT_EQ(content->Size().y, 730);
    EXPECT_THAT(TakeNotes(), ElementsAre("fill 1 1", "fill 1 2", "fill 1 3", "fill 1 -1", "fill 2 -1", "fill 3 1",
                                         "fill 3 2", "fill 3 -1"));

    // Collapsing removes three rows of 110, 730 - 330 = 400. The header is refilled before its own
    // callback runs, and the other groups move up without being filled again.
    Tap("Content/0");
    EXPECT_THAT(Shown(), UnorderedElementsAre("0 0,-10", "1 0,-70", "2 0,-130", "2-0 0,-190", "2-1 0,-300"));
    EXPECT_EQ(content->Size().y, 400);
    Tap("Content/2-1");
    EXPECT_THAT(TakeNotes(), ElementsAre("fill 1 -1", "header 1 false", "click 3 2"));

    // Group 0 stays collapsed across ShowList, so its one cell is missing from the height: 10
    // cells count, not 11.
    list.ShowList("1|1|9");
    EXPECT_EQ(content->Size().y, 3 * 60 + 10 * 110);
    Tap("Content/0");
    // An expanded header's background also covers its cells: 50 + 110 = 160.
    EXPECT_EQ(Find("Content/0/background").Size().y, 160);
    Pull({0, 500});
    EXPECT_THAT(Shown(),
                testing::AllOf(testing::Contains("2-8 0,-1290"), testing::Not(testing::Contains("0-0 0,-70"))));
}

TEST_F(Groups, AnUnfilledRowStillTakesItsRoom) {
    list.m_Row = 2;
    // A count that is not a number yields a header without cells. The single cells of the first
    // two groups still take a full row of 110 each, though m_Row allows two per row.
    list.ShowList("1|1|x");
    EXPECT_THAT(Shown(), UnorderedElementsAre("0 0,-10", "0-0 0,-70", "1 0,-180", "1-0 0,-240", "2 0,-350"));
}

TEST_F(Lists, ATipsPanelOpensUnderTheClickedRow) {
    auto& list = Make<ExpandTipsLoopScrollView>(
        R"("m_RowSpacing": 10, "m_Row": 3, "m_TipsSpacing": 5, "m_ExpandTips": "Tips", "m_Arrow": "Arrow")", true,
        R"(, {"name": "Tips", "size": 80, "children": [{"name": "Arrow", "size": 10}]})");
    list.Init(nullptr, NoteCell("click"));
    list.ShowList(12);
    Tap("Content/4");
    // Row 1 ends at 220, so the panel starts 5 below it at 225, ends at 305, and row 2 follows
    // after another 5 at 310.
    EXPECT_THAT(Shown(), testing::IsSupersetOf({"Tips 0,-225", "4 110,-120", "6 0,-310"}));
    EXPECT_EQ(list.m_Arrow->AnchoredPosition().x, 160);
    EXPECT_EQ(content->Size().y, 440 + 85);
    // A tap on another cell moves the one panel there; a second tap on the same cell closes it.
    // The click callback runs each time.
    Tap("Content/0");
    EXPECT_THAT(Shown(), testing::IsSupersetOf({"Tips 0,-115", "4 110,-200"}));
    Tap("Content/0");
    EXPECT_FALSE(list.m_ExpandTips->IsActive());
    EXPECT_THAT(notes, ElementsAre("click 5", "click 1", "click 1"));
}

TEST_F(Lists, PagesTurnOneAtATimeUnlessTheRangeIsFree) {
    auto& list = Make<FlipPageLoopScrollView>(R"("m_IsOpenNavIcon": true, "m_ColSpacing": 150)", false);
    list.m_SelectIcon = Sprite::Create(std::make_shared<Texture>(1, 1));
    list.m_FuncOnClickCallBack = Note("page");
    list.Init(nullptr);
    list.ShowList(9);
    // Going from nine pages to four hides the surplus icons instead of leaving them visible.
    list.ShowList(4);
    EXPECT_THAT(list.PageValues(), ElementsAre(0, 1 / 3.0f, 2 / 3.0f, 1));
    EXPECT_EQ(Find("icon0").LocalPosition().x, -10);
    EXPECT_FALSE(list.m_ObjNavigation->Find("icon4")->IsActive());

    // The drag covers 0.9 of the range, nearest to the last page, yet the list turns by one page
    // to 500 / 3.
    Pull({-450, 0});  // of 500
    Run(3s);
    EXPECT_NEAR(content->AnchoredPosition().x, -500 / 3.0, 0.5);
    EXPECT_TRUE(At<Image>("icon1").GetSprite() && !At<Image>("icon0").GetSprite());
    list.m_IsMaxRange = true;
    // With the free range the drag ends near 447 of 500, so the last page is chosen, two further
    // on. An index of -7 is then clamped to the first page. The first two "page 1" notes come from
    // the two ShowList calls.
    Pull({-280, 0});
    list.SetToPageIndex(-7);
    EXPECT_THAT(notes, ElementsAre("page 1", "page 1", "page 2", "page 4", "page 1"));
}

TEST_F(Lists, AnEndlessStripMovesChildrenFromEndToEnd) {
    const std::string child = R"({"pivot": [0, 1], "size": 1})";
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical);
        const Ref<Node> view = Show(fmt::format(
            R"({{"name": "View", "size": 350, "pivot": [0, 1], "components": {{"Image": {{}},
                  "ScrollView": {{"content": "Content", "inertia": false, "vertical": {2}, "horizontal": {3}}}}},
                "children": [{{"anchors": "stretch", "margins": 0, "children": [
                  {{"name": "Content", "anchors": "top-left", "pivot": [0, 1], "children": [{0}, {0}, {0}, {0}, {0}],
                    "components": {{"GridLayout": {{"spacing": 10, "constraint": "{1}", "constraintCount": 1}},
                                    "CInfinityLoopComponent": {{}}}}}}]}}]}})",
            child, vertical ? "FixedColumnCount" : "FixedRowCount", vertical, !vertical));
        auto& strip = At<CInfinityLoopComponent>("Content");
        strip.onDragMove.Add(nullptr, Note("move"));
        strip.onAutoMoveTo.Add(nullptr,
                               [&](const auto& items) { Note("jump")(fmt::to_string(fmt::join(items, " "))); });
        strip.SetAmount(100);
        const Vec2 forward = vertical ? Vec2(0, -1) : Vec2(1, 0);
        // This reference follows one node throughout: the strip repositions its five children and
        // assigns them new indices.
        const Node& first = strip.Owner().Child(0);

        Pull(forward * -120.0f);
        EXPECT_EQ(first.AnchoredPosition(), forward * 550.0f);
        Pull(forward * 120.0f);
        EXPECT_EQ(first.AnchoredPosition(), Vec2());
        // A child shows the indices equal to its own modulo five, so for 7 to 11 child 0 takes 10
        // and child 1 takes 11. A target past the end is clamped to the last five.
        strip.AutoMoveTo(7);
        EXPECT_EQ(first.AnchoredPosition(), forward * 1100.0f);
        strip.AutoMoveTo(1000);
        EXPECT_THAT(TakeNotes(), ElementsAre("move 0 5", "move 0 0", "jump 10 11 7 8 9", "jump 95 96 97 98 99"));

        strip.SetAmount(3);
        EXPECT_TRUE(strip.Owner().Child(2).IsActive() && !strip.Owner().Child(3).IsActive());
        // Three cells span 3 * 110 - 10 = 320, but the strip is sized to the view's 350.
        EXPECT_EQ(strip.Owner().SizeDelta(), glm::abs(forward) * 350.0f);
        // The next pass uses the same node names, so this view has to be gone before they are
        // looked up again.
        DestroyNow(view);
    }
}

TEST_F(Lists, ACarouselGlidesByWholeSteps) {
    Show(R"({"name": "View", "size": [500, 320], "components": {"Image": {},
                "ScrollRectExtend": {"content": "Content", "vertical": false}},
             "children": [{"name": "Content", "anchors": "top-left", "pivot": [0, 1]}]},
            {"name": "Cell", "anchors": "top-left", "pivot": [0, 1], "size": 300, "active": false})");
    auto& carousel = At<ScrollRectExtend>("View");
    content = carousel.content;
    carousel.SetDragEndCallBack(Note("end"));
    // A drag before Init must not reach the end callback.
    Pull({-50, 0});
    EXPECT_THAT(notes, IsEmpty());

    carousel.Init(The<Scene>().Find("Cell", Search::All), NoteCell("fill"));
    // Cells are 270 apart starting at 106, so cell 3 lies at 106 + 3 * 270 = 916. The width is 106
    // + 9 * 270 + 300 + 106 = 2942.
    EXPECT_EQ(carousel.ShowList(std::vector<int>(10))[3].pos.x, 916);
    EXPECT_EQ(content->Size(), Vec2(2942, 320));
    EXPECT_THAT(TakeNotes(), ElementsAre("fill 1", "fill 2"));
    // Each drag continues from the previous stop and is rounded to whole steps of 270, halves
    // going to the even number: 400 is 1.48 steps and gives 1, 600 gives 2, 405 is exactly 1.5 and
    // gives 2, 675 is exactly 2.5 and also gives 2.
    for (const auto& [way, x] : {std::pair(-400.f, -270), {-600.f, -810}, {405.f, -270}, {-675.f, -810}}) {
        Pull({way, 0});
        Run(0.3s);
        EXPECT_THAT(content->AnchoredPosition(), IsAt(x, 0)) << way;
    }
    EXPECT_THAT(Shown(), UnorderedElementsAre("2 646,0", "3 916,0", "4 1186,0"));

    carousel.MoveToTargetByBtnClick(false, 3);
    Step(5);
    // The second call arrives during the first glide and replaces its target: the result is one
    // step from -810, not the sum of both moves.
    carousel.MoveToTargetByBtnClick(true, 1);
    Run(0.5s);
    EXPECT_THAT(content->AnchoredPosition(), IsAt(-540, 0));
    // This places the content at once, with no frames run in between.
    carousel.SetRectPosByChooseIndex(5);
    EXPECT_THAT(content->AnchoredPosition(), IsAt(-810, 0));
}

}  // namespace
}  // namespace widgets
