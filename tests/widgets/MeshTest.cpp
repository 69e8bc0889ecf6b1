/*
 * Checks the meshes that shapes and text effects generate, by vertex count, position, texture
 * coordinate and colour, along with click masking, clipping, a typewriter effect and object pools.
 * MeshOf builds a node with the given components and returns its mesh, by default for a rectangle
 * of 200 x 100 around the origin. The suite names are aliases of one fixture, so they group the
 * tests without adding state. Meshes held by reference are live, and changes to a shown node take
 * effect once frames have run, hence the Step calls before they are read again.
 */
#include "WidgetWorld.h"
#include "widgets/ui/CommonStoryText.h"
#include "widgets/ui/ExtendImage.h"
#include "widgets/ui/Gradients.h"
#include "widgets/ui/HollowOutMask.h"
#include "widgets/ui/ObjectPool.h"
#include "widgets/ui/TextEffects.h"
#include "widgets/ui/TextHelpers.h"

namespace widgets {
namespace {

using namespace engine;
using namespace support::driver;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

using Shapes = WidgetWorld;
using TextEffects = WidgetWorld;
using Pools = WidgetWorld;

// Sums half the cross product over the stream, which holds three vertices per triangle. Areas are
// unsigned, so reversed winding does not cancel out and overlapping triangles count twice.
float AreaOf(const VertexList& mesh) {
    std::vector<Vertex> stream;
    mesh.GetStream(stream);
    float area = 0;
    for (std::size_t i = 0; i < stream.size(); i += 3)
        area += glm::length(glm::cross(stream[i + 1].position - stream[i].position,
                                       stream[i + 2].position - stream[i].position)) /
                2;
    return area;
}

TEST_F(Shapes, HaveTheirVerticesTrianglesAndArea) {
    // The columns are vertices, triangles and area. A circle is a centre plus 40 rim points at
    // radius 50: 40 * 0.5 * 2500 * sin(9°) = 7821.7. Half filled, it has 20 rim points and hence
    // 19 triangles. The rounded rectangle adds the 100 x 100 between its round ends. A broken line
    // fills the area below it, scaled by width and height: 1.5 of 2 units gives 15000. Without
    // segments or without a width and height the mesh is empty.
    const std::tuple<std::string, int, std::size_t, float> cases[] = {
        {R"("CircleImage": {})", 41, 40, 7821.7f},
        {R"("CircleImage": {"fillPercent": 0.5})", 21, 19, 3715.3f},
        {R"("CircleImage": {"segements": 0})", 0, 0, 0},
        {R"("RoundRectangleImage": {"roundRectangleRadius": 50})", 45, 44, 17821.7f},
        {R"("RoundRectangleImage": {"segements": -3})", 0, 0, 0},
        {R"("CustomImage": {"allPoints": [[0.5, 0], [0, 0.5], [-0.5, 0], [0, -0.5]]})", 5, 4, 10000},
        {R"("CustomImage": {})", 4, 2, 20000},
        {R"("BrokenLineImage": {"width": 2, "height": 1, "allPoints": [[0, 0], [0, 1], [2, 0.5], [2, 0]]})", 4, 2,
         15000},
        {R"("BrokenLineImage": {"width": 4, "height": 2, "allPoints": [[0, 0], [0, 1], [1, 2], [2, 1], [4, 1], [4, 0]]})",
         8, 6, 12500},
        {R"("BrokenLineImage": {"width": 1, "height": 1, "allPoints": [[0, 0], [0, 1], [1, 0]]})", 3, 0, 0},
        {R"("BrokenLineImage": {"allPoints": [[0, 0], [0, 1], [1, 1], [1, 0]]})", 0, 0, 0},
        {R"("UILineRenderer": {"points": [[0, 0], [100, 0]]})", 12, 6, 500},
        {R"("UILineRenderer": {"points": [[0, 0], [0, 0]], "cornerSegments": 2})", 20, 10, 0}};
    for (const auto& [component, vertices, triangles, area] : cases) {
        const VertexList& mesh = MeshOf(component);
        EXPECT_EQ(mesh.Count(), vertices) << component;
        EXPECT_EQ(mesh.Indices().size(), 3 * triangles) << component;
        // A NaN fails this check too, which matters for the line whose two points coincide and
        // which has no direction.
        EXPECT_NEAR(AreaOf(mesh), area, 0.5) << component;
    }
}

TEST_F(Shapes, ShowThePartOfTheSpriteThatLiesUnderThem) {
    PutFile("sheet.png", Texture(200, 100).EncodePng());
    const Ref<Node> node = Show(R"({"size": [200, 100], "pivot": 0, "components": {
        "CircleImage": {"sprite": {"texture": "sheet.png", "rect": [100, 0, 100, 100]}}}})");
    // Vertex 0 is the centre, so index 1 is the first rim point. It lies at 150 of 200, three
    // quarters across the node, and the sprite covers the right half of the sheet: u = 0.5 + 0.75
    // * 0.5 = 0.875. The sprite is thus stretched over the whole rectangle, not over the circle.
    const Vertex& right = node->Get<Graphic>()->Mesh()[1];
    EXPECT_THAT(right.position, IsAt(150, 50));
    EXPECT_THAT(right.uv, IsAt(0.875, 0.5));
    EXPECT_THAT(MeshOf(R"("RoundRectangleImage": {})")[1].position, IsAt(100, 49));
}

TEST_F(Shapes, ALineIsShortenedAtACornerButNotWhereItTurnsBack) {
    const VertexList& corner = MeshOf(R"("UILineRenderer": {"points": [[0, 0], [50, 0], [50, 50]], "lineWidth": 2})");
    // The corner is at (50, 0). The join runs from 5 before it to 5 after it along the outer
    // edges, which are offset by half the line width of 2.
    EXPECT_THAT(corner[12].position, IsAt(45, -1));
    EXPECT_THAT(corner[13].position, IsAt(51, 5));
    // A line that folds back on itself gets no join, which is one quad, or four vertices, less.
    EXPECT_EQ(MeshOf(R"("UILineRenderer": {"points": [[0, 0], [50, 0], [0, 0]]})").Count(), corner.Count() - 4);
}

TEST_F(Shapes, ASlicedFillCutsThroughTheBordersInTurn) {
    PutFile("bar.png", Texture(100, 100).EncodePng());
    // The columns are fill, quads, and the x and u of the cut edge. Three rows times one, two or
    // three columns give 3, 6 or 9 quads. At 0.05 the cut is 10 units into the left border of 20,
    // so u is half of 0.2. At 0.5 the middle column is squeezed rather than cut and still ends at
    // u = 0.8. At 0.95 half of the right border remains, giving 0.9.
    const std::tuple<float, int, float, float> cases[] = {
        {0, 3, -100, 0}, {0.05f, 3, -90, 0.1f}, {0.5f, 6, 0, 0.8f}, {0.95f, 9, 90, 0.9f}, {1, 9, 100, 1}};
    for (const auto& [fill, quads, x, u] : cases) {
        const VertexList& mesh = MeshOf(fmt::format(
            R"("ExtendImage": {{"sprite": {{"texture": "bar.png", "border": 20}}, "m_SlicedClipMode": true,
                "type": "Filled", "fillMethod": "Horizontal", "fillAmount": {}}})",
            fill));
        ASSERT_EQ(mesh.Count(), 4 * quads) << fill;
        // The last but one vertex is the top right corner of the last quad, where the fill ends.
        EXPECT_THAT(mesh[mesh.Count() - 2].position, IsAt(x, 50)) << fill;
        EXPECT_THAT(mesh[mesh.Count() - 2].uv, IsAt(u, 1)) << fill;
    }
}

TEST_F(Shapes, AMaskLetsTapsThroughToItsTargetsAndCutsOutTheLast) {
    Show(R"({"name": "A", "position": [-100, 0], "size": 100, "components": {"Image": {}}},
            {"name": "B", "position": [100, 0], "size": 50, "components": {"Image": {}}},
            {"name": "Mask", "size": [400, 200], "components": {"HollowOutMask": {}}})");
    for (const char* name : {"A", "B", "Mask"})
        Watch(name, {UiEvent::PointerClick});
    HollowOutMask& mask = At<HollowOutMask>("Mask");
    // No target is set yet, so the mask takes the click itself although A lies beneath.
    Tap("A");
    // Setting B does not replace A as a target for clicks: both let taps through afterwards, while
    // the hole in the mesh belongs to B, the last one set.
    mask.SetTarget(Find("A"));
    mask.SetTarget(Find("B"));
    Tap("A");
    Tap("B");
    Tap("Mask");
    mask.ClearTargetList();
    Tap("B");
    EXPECT_THAT(notes, ElementsAre("Mask PointerClick", "A PointerClick", "B PointerClick", "Mask PointerClick",
                                   "Mask PointerClick"));
    // The 50 x 50 hole is still in the mesh although the target list has been cleared and the mask
    // takes clicks over B again.
    EXPECT_NEAR(AreaOf(mask.Mesh()), 400 * 200 - 50 * 50, 0.5);

    // Subscribed last because the earlier target changes do rebuild the mesh. B has not moved, so
    // setting it once more must not mark the vertices dirty.
    mask.onVerticesDirty.Add(nullptr, [] { ADD_FAILURE() << "an unmoved target rebuilt the mesh"; });
    mask.SetTarget(Find("B"));
}

TEST_F(Shapes, AProxyClipsGraphicsOutsideTheClip) {
    // Wide and Away are siblings of the clip, not its children, so the proxy's list is what
    // subjects them to it.
    Show(R"({"size": 100, "components": {"RectClip": {}}, "children": [
                {"size": 100, "components": {"ClipProxy": {"_manualMaskables": ["Wide", "Away", "."]}}}]},
            {"name": "Wide", "size": 300, "components": {"Image": {"color": "#ff0000"}}},
            {"name": "Away", "size": 50, "position": [0, 400], "components": {"Image": {}}})");
    const auto picture = Screenshot("clip-proxy");
    EXPECT_EQ(ColorAt(*picture, "Wide"), Color32(255, 0, 0));
    // Wide reaches 150 from its centre but the clip 50, so a point 80 to the right must not be
    // red. Away lies wholly outside and is culled.
    EXPECT_NE(ColorAt(*picture, Spot("Wide").point + Vec2(80, 0)), Color32(255, 0, 0));
    EXPECT_TRUE(At<Graphic>("Away").IsCulled());
}

TEST_F(TextEffects, AGradientCutsEachQuadIntoBands) {
    // The corners are those of the first band, which holds the first two colours. Three colours
    // make two bands, so the quad becomes two quads of six vertices.
    const std::tuple<std::string, Vec2, Vec2> cases[] = {{"TopToBottom", {-100, 50}, {100, 0}},
                                                         {"BottomToTop", {-100, 0}, {100, -50}},
                                                         {"LeftToRight", {-100, 50}, {0, -50}},
                                                         {"RightToLeft", {0, 50}, {100, -50}}};
    const Color32 red(255, 0, 0), green(0, 255, 0);
    for (const auto& [direction, topLeft, bottomRight] : cases) {
        SCOPED_TRACE(direction);
        const VertexList& mesh = MeshOf(R"("Graphic": {}, "TextGradient": {"m_ColorArray": ["#f00", "#0f0", "#00f"],
                                           "m_GradientDir": ")" +
                                        direction + "\"}");
        ASSERT_EQ(mesh.Count(), 12);
        EXPECT_THAT(mesh[0].position, IsAt(topLeft.x, topLeft.y));
        EXPECT_THAT(mesh[2].position, IsAt(bottomRight.x, bottomRight.y));
        EXPECT_THAT(mesh[4].position, IsAt(topLeft.x, bottomRight.y));
        // In both forward directions the first band starts at the graphic's top left corner, so
        // vertex 0 is red and vertex 2 green. In the reversed directions the band lies in the
        // other half and the colours swap.
        EXPECT_EQ(mesh[0].color, topLeft == Vec2(-100, 50) ? red : green);
        EXPECT_EQ(mesh[2].color, topLeft == Vec2(-100, 50) ? green : red);
    }
    // One colour gives no band to cut, and the quad keeps its four vertices.
    EXPECT_EQ(MeshOf(R"("Graphic": {}, "TextGradient": {"m_ColorArray": ["#f00"]})").Count(), 4);
}

TEST_F(TextEffects, AColourGradientSpansTheGraphicOrEachLine) {
    const VertexList& both =
        MeshOf(R"("Graphic": {"color": "#ffffff80"}, "GradientColor": {"isGradientAlpha": false})");
    // With isGradientAlpha off, the alpha is the graphic's own, 0x80 = 128, and the gradient
    // supplies the other channels.
    EXPECT_EQ(both[0].color, Color32(255, 0, 0, 128));
    EXPECT_EQ(both[1].color, Color32(0, 0, 255, 128));
    EXPECT_EQ(both[2].color, Color32(0, 0, 0, 128));

    for (const bool perLine : {false, true}) {
        const VertexList& mesh = MeshOf(fmt::format(R"("Text": {{"text": "H\nH"}},
            "GradientColor": {{"direction": "Vertical", "perLineVerticalGradient": {}}})",
                                                    perLine));
        // Vertices 2 and 6 are the same corner in the first and second line. The condition as a
        // whole must hold with the per line setting and fail without it.
        EXPECT_EQ(mesh[2].color == Color32(0, 0, 0) && mesh[6].color == Color32(), perLine);
    }
}

TEST_F(TextEffects, OutlineAndBoldRepeatTheMeshUnderTheOriginal) {
    const VertexList& outlined =
        MeshOf(R"("Graphic": {}, "GraphicOutline": {"effectDistance": [10, 20], "effectColor": "#f00"})");
    // Eight copies and the original, at six vertices each, make 54. The first copy is shifted by
    // the full (10, 20), the eighth straight down. The original comes last, from index 48, so it
    // is drawn over the copies in its own colour.
    ASSERT_EQ(outlined.Count(), 54);
    EXPECT_THAT(outlined[0].position, IsAt(-90, 70));
    EXPECT_THAT(outlined[42].position, IsAt(-100, 50 - 14.142));
    EXPECT_EQ(outlined[42].color, Color32(255, 0, 0));
    EXPECT_THAT(outlined[48].position, IsAt(-100, 50));
    EXPECT_EQ(outlined[48].color, Color32());
    // A distance of zero leaves the mesh as it was, with four shared vertices instead of a
    // triangle list.
    EXPECT_EQ(MeshOf(R"("Graphic": {}, "GraphicOutline": {"effectDistance": 0})").Count(), 4);

    const VertexList& bold = MeshOf(R"("Graphic": {}, "BoldTextEffect": {"Strength": 2, "Alpha": 0.5})");
    // Each step of strength doubles the mesh: 6 * 2 * 2 = 24, with the original in the last six
    // vertices. A strength of 99 stops at 13 doublings.
    ASSERT_EQ(bold.Count(), 24);
    EXPECT_EQ(bold[0].color, Color32(0, 0, 0, 63));
    EXPECT_EQ(bold[18].color, Color32());
    EXPECT_EQ(MeshOf(R"("Graphic": {}, "BoldTextEffect": {"Strength": 99})").Count(), 6 << 13);
}

TEST_F(TextEffects, SpacingMovesEachCharacterByItsPlaceInTheLine) {
    // The numbers are the shift of each character. Blanks and line breaks have entries too, so
    // "abcd" and "ef" on two lines give seven. Left aligned text moves by 0, 2, 4, 6. Right
    // aligned lines keep their last letter in place. A single centred line of four starts at -4,
    // while the same letters above a second line start at -3.
    const std::tuple<std::string, std::string, std::vector<int>> cases[] = {
        {"一二 四", "UpperLeft", {0, 2, 4, 6}},
        {"abcd", "MiddleCenter", {-4, -2, 0, 2}},
        {R"(abcd\nef)", "MiddleCenter", {-3, -1, 1, 3, 5, -1, 1}},
        {R"(ab\ncd)", "LowerRight", {-2, 0, 2, -2, 0}}};
    for (const auto& [text, alignment, expected] : cases) {
        const std::string fields = fmt::format(R"("Text": {{"text": "{}", "alignment": "{}"}})", text, alignment);
        // The plain mesh also carries the component, with zero spacing, so that blanks get quads
        // in both meshes and equal indices mean the same character.
        const VertexList& plain = MeshOf(fields + R"(, "TextSpacing": {"spacing": 0})");
        const VertexList& spaced = MeshOf(fields + R"(, "TextSpacing": {"spacing": 2})");
        std::vector<int> moves;
        // One vertex per quad is enough, as a character moves as a whole.
        for (int i = 3; i < spaced.Count(); i += 4)
            moves.push_back(RoundToInt(spaced[i].position.x - plain[i].position.x));
        EXPECT_EQ(moves, expected) << text;
    }
}

TEST_F(TextEffects, SpacingGivesEveryCharacterAQuadOnlyWhileItIsEnabled) {
    const Ref<Node> node = Show(R"({"size": [200, 100], "components": {"Text": {"text": "a b"}, "TextSpacing": {}}})");
    const VertexList& mesh = node->Get<Text>()->Mesh();
    // Three characters with the blank included make 12 vertices; with the component disabled the
    // blank loses its quad and 8 remain.
    EXPECT_EQ(mesh.Count(), 12);
    node->Get<TextSpacing>()->SetEnabled(false);
    Step();
    EXPECT_EQ(mesh.Count(), 8);
    node->Get<TextSpacing>()->SetEnabled(true);
    Step();
    EXPECT_EQ(mesh.Count(), 12);

    // A copy of the text is copied with its own layout, and gets it back in the same way.
    const Ref<Node> copy = node->Clone(node->Parent());
    Step();
    EXPECT_EQ(copy->Get<Text>()->GetQuadLayout(), QuadLayout::VisibleGlyphs);
    copy->Get<TextSpacing>()->SetEnabled(false);
    Step();
    EXPECT_EQ(copy->Get<Text>()->Mesh().Count(), 8);
}

TEST_F(TextEffects, AnArcTurnsEachQuadToItsTangent) {
    // The quad's centre is 100 to the right, which at this factor is a quarter of the circle.
    const Ref<Node> node = Show(R"({"size": [200, 20], "pivot": [0, 0.5], "components": {
        "Graphic": {}, "CircleText": {"spaceCoff": 1.5707963}}})");
    // The quad's centre lands at (100, -100) and the quad is turned clockwise by 90 degrees. Its
    // top left corner, 100 before and 10 above the centre, ends up 10 to the right and 100 above:
    // (110, 0).
    EXPECT_THAT(node->Get<Graphic>()->Mesh()[0].position, IsAt(110, 0));
    EXPECT_THAT(node->Get<Graphic>()->Mesh()[2].position, IsAt(90, -200));
    // A radius of zero leaves the mesh unbent.
    EXPECT_THAT(MeshOf(R"("Graphic": {}, "CircleText": {"radius": 0})")[0].position, IsAt(-100, 50));
}

TEST_F(TextEffects, ATypewriterFadesCharactersInAndReportsOnce) {
    Show(R"({"name": "Story", "size": 400, "components": {"Text": {"text": "old"}, "CommonStoryText": {}}})");
    CommonStoryText& story = At<CommonStoryText>("Story");
    const VertexList& mesh = At<Text>("Story").Mesh();
    // The component blanks the text it finds, so "old" is not shown before the first PlayAni.
    EXPECT_EQ(mesh.Count(), 0);
    story.PlayAni("从前有座山", Note("first"));
    // A call during a running animation is dropped together with its callback.
    story.PlayAni("ignored", Note("ignored"));
    // Called before the animation has had a frame, ShowText does not complete it: the characters
    // are still fading in below.
    story.ShowText();
    Step(6);
    // Four vertices per character: 0 belongs to the first, 4 to the second and 19 to the fifth and
    // last, which has not begun to appear.
    EXPECT_GT(mesh[0].color.a, mesh[4].color.a);
    EXPECT_GT(mesh[4].color.a, 0);
    EXPECT_EQ(mesh[19].color.a, 0);
    Run(1s);
    EXPECT_EQ(mesh[19].color.a, 255);

    story.PlayAni("skipped", Note("second"));
    Step(2);
    // After two frames ShowText does complete the text and report it. Otherwise the next PlayAni
    // would be dropped and "empty" would be missing from the notes. An empty text reports as well.
    story.ShowText();
    Step(2);
    story.PlayAni("", Note("empty"));
    Step(3);
    EXPECT_THAT(notes, ElementsAre("first", "second", "empty"));
}

TEST_F(TextEffects, HelpersRewriteLineFeedsAndBlanks) {
    Show(
        R"({"name": "T", "size": 400, "components": {"CustomText": {"text": "a b"}, "TextNonBreakingSpace": {}, "CTextLineFeed": {}}})");
    EXPECT_THAT(ShownTexts(), ElementsAre("a\u00A0b"));
    // The string holds a backslash followed by the letter n, not a line feed; the helper turns the
    // pair into a real one. Text set later is rewritten in the same way as the initial text.
    At<Text>("T").SetText("c d\\ne");
    Step();
    EXPECT_THAT(ShownTexts(), ElementsAre("c\u00A0d\ne"));
}

TEST_F(Pools, ReuseWhatWasReleasedButNeverTwice) {
    // The callback runs on each Get, so the integer counts how often its object was handed out.
    ObjectPool<int> pool([](int& uses) { ++uses; });
    int& first = pool.Get();
    pool.Release(first);
    // The second release is reported and otherwise ignored: the active count stays at 0, and the
    // object is not stored twice.
    pool.Release(first);
    EXPECT_THAT(TakeErrors(),
                ElementsAre("Internal error. Trying to destroy object that is already released to pool."));
    EXPECT_EQ(pool.CountActive(), 0);
    // The value 2 shows that the first object came back. The next Get has to create another one;
    // had the double release been stored, two users would share the same object.
    EXPECT_EQ(pool.Get(), 2);
    EXPECT_NE(&pool.Get(), &first);
    EXPECT_EQ(pool.CountAll(), 2);

    std::vector<int>& list = ListPool<int>::Get();
    list.resize(100);
    ListPool<int>::Release(list);
    // A list is handed out empty even though it was released with 100 elements.
    EXPECT_THAT(ListPool<int>::Get(), IsEmpty());
}

}  // namespace
}  // namespace widgets
