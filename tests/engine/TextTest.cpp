/*
 * Lays out text on a canvas and checks the resulting vertices, line breaks, sizes and pixels. The
 * fixture keeps one Text of size 1000 by 400, and Show gives it a string, runs a step and hands
 * back its mesh. Four vertices make a quad, so the tests find the glyph at index n from vertex 4 *
 * n on.
 */
#include "engine/core/Strings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Text.h"
#include "support/World.h"

namespace {

using namespace engine;
using namespace support;

class Texts : public World {
protected:
    Texts() {
        const Ref<Node> canvas = Build(R"({"name": "Canvas", "components": {"Canvas": {}, "CanvasScaler": {}}})");
        text = Node::CreateRect("Text", canvas)->Add<Text>();
        text->Owner().SetSize({1000, 400});
        text->SetFontSize(40);
    }

    // The reference is to the text's own mesh, so read what you need before the next Show replaces
    // it.
    const VertexList& Show(std::string shown) {
        text->SetText(std::move(shown));
        Step();
        return text->Mesh();
    }

    /// The text with a "|" wherever a new line begins.
    std::string Lines(const std::string& shown) {
        // There is a caret for each character of the raw text, tags included, so the index counts
        // UTF-32 characters and not bytes. A change of y between neighbours marks a new line.
        const std::vector<Rect> carets = The<TextGenerator>().Carets(shown, text->Settings());
        const std::u32string characters = ToUtf32(shown);
        std::string marked;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            marked += i > 0 && carets[i].y != carets[i - 1].y ? "|" : "";
            AppendUtf8(marked, characters[i]);
        }
        return marked;
    }

    Ref<Text> text;
};

TEST_F(Texts, EachLayoutHasItsCountOfQuadsWhateverTheInput) {
    // Spaces, line ends and known tags make no glyphs, but an unknown or unfinished tag is shown
    // as written: "1<2", "<u>" and "<color=nope" give 3 + 3 + 11 = 17. Bytes that form no
    // character count one glyph each.
    const struct {
        std::string text;
        int glyphs;
    } cases[] = {{"", 0},
                 {"a b\n\t好", 3},
                 {"<b>a</b><color=red>b</color><size=9>c</size>", 3},
                 {"a<quad name=x size=30 width=2 />b", 3},
                 {"<i>never closed", 11},
                 {"</b></color>a", 1},
                 {"1<2 <u> <color=nope", 17},
                 {"\xff\xe4\xb8", 3},
                 {"\U0010FFFD", 1},
                 {"<size=1e30>a</size><size=-4>b</size><size=nan>c", 3}};
    for (const auto& each : cases) {
        text->SetQuadLayout(QuadLayout::VisibleGlyphs);
        EXPECT_EQ(Show(each.text).Count(), 4 * each.glyphs) << each.text;
        text->SetQuadLayout(QuadLayout::EveryCharacter);
        // In this layout each character has a quad, even spaces and the characters of tags.
        EXPECT_EQ(Show(each.text).Count(), 4 * std::ssize(ToUtf32(each.text))) << each.text;
    }
    text->SetQuadLayout(QuadLayout::VisibleGlyphs);
    text->SetRichText(false);
    EXPECT_EQ(Show("<b>").Count(), 12);
}

TEST_F(Texts, BoldAndItalicAreWiderThanPlain) {
    const float plain = Show("HHHH").Bounds().width;
    EXPECT_GT(Show("<b>HHHH</b>").Bounds().width, plain);
    EXPECT_GT(Show("<i>HHHH</i>").Bounds().width, plain);
}

TEST_F(Texts, TagsNestAndFadeWithTheText) {
    text->SetAlpha(0.5f);
    const VertexList& mesh = Show("<color=#ff0000>a<color=blue>b</color>c</color>d<quad size=30 width=2/>");
    // Half of 255 rounds to 128. Closing blue returns to the enclosing red, and "d" is white
    // again, outside both tags.
    EXPECT_EQ(mesh[0].color, Color32(255, 0, 0, 128));
    EXPECT_EQ(mesh[4].color, Color32(0, 0, 255, 128));
    EXPECT_EQ(mesh[8].color, mesh[0].color);
    EXPECT_EQ(mesh[12].color, Color32(255, 255, 255, 128));
    // Vertices 17 and 19 are opposite corners of the inline quad: height 30, and width 2 times
    // that, 60.
    EXPECT_LT(glm::distance(mesh[17].position - mesh[19].position, Vec3(60, 30, 0)), 0.01f);
}

TEST_F(Texts, LinesBreakWhereTheScriptAllows) {
    // Four full-width characters of size 40 take 160 of the 165. In the second case the comma may
    // not begin a line, so it takes the character before it along. A word too long for a line is
    // split, and a line end stays on the line it closes.
    text->Owner().SetSize({165, 400});
    for (const char* marked : {"one two |three", "一二三|四，五", "一二三四|<b>五</b>", "WWWW|WWW", "a\n|\n|b"})
        EXPECT_EQ(Lines(ReplaceAll(marked, "|", "")), marked);
    text->Owner().SetSize({0, 0});
    // Even with no width at all, each line takes one character.
    EXPECT_EQ(Lines("ab"), "a|b");
}

TEST_F(Texts, PreferredSizesFitTheTextAtAnyScreenSize) {
    Show("你好 wide world");
    const float width = text->PreferredWidth();
    const float line = text->PreferredHeight();
    // The odd size gives an uneven scale, where rounding could make a text wrap in a box of
    // exactly its preferred width.
    The<Screen>().Resize(333, 777);
    text->Owner().SetSize({width, line});
    EXPECT_EQ(text->PreferredHeight(), line);

    text->Owner().SetSize({width - 1, line});
    text->SetLineSpacing(1.5f);
    // One unit less forces a second line: 1 line plus 1.5 for the spaced one. Truncated to a
    // height of one line, the six glyphs before "world" remain.
    EXPECT_FLOAT_EQ(text->PreferredHeight(), line * 2.5f);
    text->SetTruncate(true);
    Step();
    EXPECT_EQ(text->Mesh().Count(), 4 * 6);
}

TEST_F(Texts, TheNineAlignmentsReachTheirEdges) {
    for (int i = 0; i < 9; ++i) {
        text->SetAlignment(static_cast<Alignment>(i));
        // Counts row by row from the top left, so 0 gives (-1, 1) and 8 gives (1, -1). The
        // horizontal 480 is half the width, 500, less half a character, 20.
        const Vec2 expected = Vec2(i % 3 - 1, 1 - i / 3) * Vec2(480, 177);
        EXPECT_LT(glm::distance(Show("国").Bounds().Center(), expected), 4) << i;
    }
}

TEST_F(Texts, GlyphsHaveATexelForEachPixel) {
    for (const int height : {1200, 2400}) {
        The<Screen>().Resize(2000, height);
        const VertexList& mesh = Show("国");
        // Compares the width of the glyph in the atlas, in texels, with its width on screen, in
        // pixels.
        EXPECT_NEAR((mesh[1].uv.x - mesh[0].uv.x) * text->MainTexture()->Size().x,
                    (mesh[1].position.x - mesh[0].position.x) * text->GetCanvas()->ScaleFactor(), 0.01f);
    }
}

TEST_F(Texts, AnOutlineSurvivesTheAtlasStartingAgain) {
    text->SetFontSize(200);
    text->SetOutlineWidth(8);
    text->SetOutlineColor({1, 0, 0});
    Show("Ab");
    const auto before = The<Renderer>().Capture();
    EXPECT_GT(std::ranges::count(before->Pixels(), Color32(255, 0, 0)), 1000);
    EXPECT_GT(std::ranges::count(before->Pixels(), Color32()), 1000);

    std::string many;
    // These 150 large outlined characters need more room than the atlas has, which forces it to
    // start again. The crowd stands far to the side, so the picture itself should stay the same.
    for (char32_t character = U'一'; character < U'一' + 150; ++character)
        AppendUtf8(many, character);
    const Ref<Text> crowd = Clone(*text, text->Owner().Parent());
    crowd->Owner().SetAnchoredPosition({5000, 0});
    crowd->SetText(many);
    EXPECT_TRUE(std::ranges::equal(The<Renderer>().Capture()->Pixels(), before->Pixels(), [](Color32 a, Color32 b) {
        return std::abs(a.r - b.r) < 3 && std::abs(a.g - b.g) < 3;
    }));
    // Without a restart the comparison above would prove nothing.
    EXPECT_GT(The<GlyphAtlas>().Generation(), 0);
}

}  // namespace
