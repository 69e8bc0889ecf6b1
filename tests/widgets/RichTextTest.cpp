/*
 * Checks how RichText and LinkImageText turn markup for links, underlines and pictures into rich
 * text, glyph vertices, child images and link boxes. The fixture supplies the sprites, and Make
 * shows a text in a box of known size, so positions can be worked out in pixels. A glyph takes
 * four vertices, which is why ranges are multiples of four. One test compares the parser with
 * regular expressions over random input; others trace chosen texts, taps and the turning of
 * animated pictures.
 */
#include <random>

#include "WidgetWorld.h"
#include "engine/assets/Bundle.h"
#include "engine/core/Files.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "framework/Module.h"
#include "host/Module.h"
#include "host/assets/BundleShelf.h"
#include "support/ChildProcess.h"
#include "widgets/ui/HollowOutMask.h"
#include "widgets/ui/LinkImageText.h"
#include "widgets/ui/RichText.h"

namespace widgets {
namespace {

using namespace engine;
using namespace support::driver;
using namespace std::chrono_literals;
using testing::ElementsAre;

/// The pictures 100 and 101 are in the asset manager's bundle, and 100 and "icon" among the framework's resources.
class RichTexts : public WidgetWorld {
protected:
    RichTexts() {
        framework::RegisterTypes(The<TypeRegistry>());
        host::RegisterTypes(The<TypeRegistry>());
        Build(R"({"name": "Root", "components": {"GameEntry": {}, "Resources": {}}})");
        const std::string gold = Texture(8, 8, {255, 190, 60}).EncodePng();
        PutFile("Assets/Package/100.png", gold);
        PutFile("Assets/Package/icon.png", gold);

        const std::map<std::string, std::string> frames{{"assets/package/100.png", gold},
                                                        {"assets/package/101.png", gold}};
        host::BundleShelf& shelf = The<host::BundleShelf>();
        shelf.strRawPath = shelf.strPersistentDataPath = scratch.Path();
        // The bundle starts FileOffset bytes into its file, so blanks fill the space before it.
        // Picture 101 exists in this bundle alone, while 100 is also written as a file of its own.
        ReplaceFile(scratch / "frames",
                    std::string(host::BundleShelf::FileOffset, ' ') + Bundle::Write("frames", frames));
        for (const auto& frame : frames)
            shelf.dictAbName[frame.first] = "frames";
        Step();
    }

    template <class T = RichText>
    T& Make(const std::string& words) {
        // A box of 400 centred on a screen 540 wide starts at x = 70 and holds ten glyphs of 40 a
        // line. The node stays in the scene, which keeps the returned reference valid.
        T& text = *Show(fmt::format(R"({{"size": 400, "components": {{"{}": {{"fontSize": 40}}}}}})", TypeOf<T>().name))
                       ->template Get<T>();
        text.SetText(words);
        Step(3);
        return text;
    }

    /// The middle of a character of 40 x 40 in a text of such characters.
    static Spot Character(int column, int line) { return Vec2(90, 778) + Vec2(column * 40, line * -47); }
};

TEST_F(RichTexts, RewriteTheirMarkupAndCountGlyphs) {
    // Start and end count the vertices of visible glyphs up to the last link. In the first row two
    // glyphs precede it, 2 * 4 = 8, and two are inside, so it ends at 16. The invisible dot that
    // replaces a blank, a picture and an invalid byte count as one glyph; tags count as none.
    const std::tuple<std::string, std::string, int, int> cases[] = {
        {"ab<a=shop>cd</a>", "abcd", 8, 16},
        {"a <a=x><b>c</b></a>", "a<color=#00000000>.</color><b>c</b>", 8, 12},
        {"🍎\u3000\r\n<a=x><uline>好</uline></a>", "🍎\u3000\r\n好", 4, 8},
        {"\xFF<#icon^30^2.5><a=x>y</a>", "\xFF<quad name=icon size=30 width=2.5 />y", 8, 12},
        {"<#icon><a=1>a</a>b<a=2>c</a>", "<quad name=icon size=40 width=1 />abc", 12, 16}};
    RichText& text = Make("");
    for (const auto& [words, output, start, end] : cases) {
        EXPECT_EQ(text.GetOutputText(words), output);
        EXPECT_EQ(text.Links().back().newStartIndex, start) << words;
        EXPECT_EQ(text.Links().back().newEndIndex, end) << words;
    }
}

/// The text without the link or underline markup of `pattern`; `marked` gets where each marked text begins, in
/// vertices, and the markup's argument.
std::string Unmarked(std::string_view text, const Regex& pattern, std::vector<std::pair<int, std::string>>& marked) {
    std::string rest;
    std::size_t end = 0;
    for (const Regex::Match& match : pattern.FindAll(text)) {
        rest.append(match.gap);
        // Must come before the marked text is added, as the position is where that text begins.
        // Code points count, not bytes: after "国b" the mark is at 4 * 2 = 8, although the two take
        // four bytes.
        marked.emplace_back(4 * static_cast<int>(ToUtf32(rest).size()), std::string(match[1]));
        rest.append(match[2]);
        end = match.position + match[0].size();
    }
    return rest.append(text.substr(end));
}

TEST_F(RichTexts, ReadTheirMarkupAsItsPatternsDo) {
    const Regex sprite(R"(<#([_/:\w]+)\^?([\d]*)\^?([\d*\.?\d+]*)>)", Regex::Dot::MatchesLineBreak);
    const Regex link(R"(<a=([^>\n\s]+)>(.*?)(?:</a>))", Regex::Dot::MatchesLineBreak);
    const Regex underline(R"(<uline(?:=color=(.+?))?>(.*?)(?:</uline>))", Regex::Dot::MatchesLineBreak);
    const std::string_view pieces[] = {
        "<a=", "x", ">",           "</a>",   "<uline",  "=color=", "#f00",  "</uline>", "<#", "^",
        "4",   ".", "*",           "%",      ":",       "\n",      " ",     "\t",       "国", "\xFF",
        "<",   "=", "<quad name=", " size=", " width=", " />",     "<a=x>", "<uline>",  "<b>"};
    RichText& text = Make("");
    // A fixed seed and plain remainders give the same texts in every run and with every standard
    // library, which a distribution class would not promise.
    std::mt19937 random(7);
    for (int i = 0; i < 20'000 && !HasFailure(); ++i) {
        std::string words;
        for (int count = 1 + static_cast<int>(random() % 12); count > 0; --count)
            words += pieces[random() % std::size(pieces)];
        const std::string sprites = sprite.Replace(RichText::ReplaceSpace(words), [](const Regex::Match& match) {
            return fmt::format("<quad name={} size={} width={} />", match[1], match[2].empty() ? "40" : match[2],
                               match[3].empty() ? "1" : match[3]);
        });
        std::vector<std::pair<int, std::string>> links, lines;
        // The inner call runs first, so link positions still count the underline tags, while
        // underline positions are taken in text that has already lost its link tags.
        const std::string output = Unmarked(Unmarked(sprites, link, links), underline, lines);

        ASSERT_EQ(text.GetOutputText(words), output) << words;
        ASSERT_EQ(text.Links().size(), links.size()) << words;
        for (std::size_t k = 0; k < links.size(); ++k) {
            EXPECT_EQ(text.Links()[k].startIndex, links[k].first) << words;
            EXPECT_EQ(text.Links()[k].name, links[k].second) << words;
        }
        ASSERT_EQ(text.Underlines().size(), lines.size()) << words;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_EQ(text.Underlines()[k].startIndex, lines[k].first) << words;
            EXPECT_EQ(text.Underlines()[k].color,
                      lines[k].second.empty() ? std::nullopt : RichText::HexToColor(lines[k].second))
                << words;
        }
    }
}

// Something that looks like a tag but is not one is drawn and takes vertices. If the glyph count
// left it out, the marks after it would land too early.
TEST_F(RichTexts, MarkTheirOwnGlyphsAfterAnyTagThatIsShownAsText) {
    const std::string before[] = {"<foo>",        "<color=foo>", "<color=red >",     "<size=abc>",
                                  "<size=50%>",   "<uline=x>a",  "<a=y>b<a=z>c</a>", "<quad name=q size=1% width=1 />",
                                  "<b>b</b>\r\n<"};
    for (const std::string& words : before) {
        // In each text the marked glyph is the last one.
        const RichText& linked = Make(words + "<a=end>国</a>");
        const int count = linked.Mesh().Count();
        EXPECT_EQ(linked.Links().back().newStartIndex, count - 4) << words;
        EXPECT_EQ(linked.Links().back().newEndIndex, count) << words;

        // The underline is the last quad.
        const VertexList& underlined = Make(words + "<uline>国</uline>").Mesh();
        // The last eight vertices are the glyph's quad and then the underline's. The underline
        // must begin at the glyph's left edge, vertex 3, and end at its right edge, vertex 1.
        const int glyph = underlined.Count() - 8;
        ASSERT_GE(glyph, 0) << words;
        EXPECT_EQ(underlined[glyph + 4].position.x, underlined[glyph + 3].position.x) << words;
        EXPECT_EQ(underlined[glyph + 5].position.x, underlined[glyph + 1].position.x) << words;

        const VertexList& pictured = Make(words + "<#icon>").Mesh();
        // A picture's placeholder quad is collapsed, so its corners coincide and no glyph is drawn
        // under the image.
        const int last = pictured.Count() - 1;
        EXPECT_EQ(pictured[last].position, pictured[last - 3].position) << words;
    }
}

TEST_F(RichTexts, LoadNoSpriteForNoFrames) {
    EXPECT_FALSE(Make("<#100:0>").Images()[0]->GetSprite());
    EXPECT_TRUE(Make("<#100:1>").Images()[0]->GetSprite());
}

TEST_F(RichTexts, StripTheirMarkupStepByStepToCountGlyphs) {
    // The rows depend on the order of the steps. A pair of line-break characters becomes 1 before
    // tags are removed, so the pair that forms in the third row comes too late and vanishes.
    // Colour tags go before bold ones: the bold tag that forms in the fourth row is still removed,
    // the colour tag in the fifth is not.
    const std::pair<std::string, std::string> cases[] = {{"<quad name=a/>x<color=red>y</color>", "1xy"},
                                                         {"a\r\nb c", "a1bc"},
                                                         {"\r<b>\n", ""},
                                                         {"<<color=red>b>x", "x"},
                                                         {"<<b>color=red>x", "<color=red>x"}};
    for (const auto& [text, glyphs] : cases)
        EXPECT_EQ(RichText::ReplaceRichText(text), glyphs) << text;
}

TEST_F(RichTexts, ReadColours) {
    // Two digits make a channel, and channels not given are 255, so #F0 is (240, 255, 255). A
    // digit left over is dropped, as in #01020. Alpha is read from exactly eight digits; with nine
    // it stays at 255. One digit alone, or digits that are not hexadecimal, give no colour.
    const std::pair<std::string, std::optional<Color32>> cases[] = {{"yellow", Color32(255, 235, 4)},
                                                                    {"#F0", Color32(240, 255, 255)},
                                                                    {"#01020", Color32(1, 2, 255)},
                                                                    {"#01020304", Color32(1, 2, 3, 4)},
                                                                    {"#010203045", Color32(1, 2, 3, 255)},
                                                                    {"#GG0000", {}},
                                                                    {"Blue", {}},
                                                                    {"#F", {}}};
    for (const auto& [text, color] : cases)
        EXPECT_EQ(RichText::HexToColor(text), color) << text;
}

TEST_F(RichTexts, ReportTheLinkUnderATapOnEachOfItsLines) {
    // With ten glyphs a line, the first link fills columns 8 and 9 of one line and 0 and 1 of the
    // next, hence two boxes. A tap beside the links is reported too, with an empty name. The
    // differing heights of 国, g and y must not split the second link's box.
    RichText& text = Make("国国国国国国国国<a=terms>国国国国</a>国<a=more>国gy</a>");
    text.onHrefClick().Add(nullptr, Note("link"));
    for (const Spot& spot : {Character(7, 0), Character(9, 0), Character(1, 1), Character(2, 1), Character(3, 1)})
        Tap(spot);
    EXPECT_THAT(notes, ElementsAre("link ", "link terms", "link terms", "link ", "link more"));
    EXPECT_EQ(text.Links()[0].boxes.size(), 2u);
    EXPECT_EQ(text.Links()[1].boxes.size(), 1u);
}

TEST_F(RichTexts, WrapAtBlanksAndUnderlineEachLine) {
    const RichText& text = Make("<uline=color=#FF0000>mmmmmmm mmmmmmm</uline>");
    const VertexList& mesh = text.Mesh();
    // Seven letters, the dot for the blank and seven letters are 15 glyphs; an underline quad for
    // each of the two lines follows. Glyph 8 opens the second line, so quad 16 runs from its left
    // edge to the right edge of glyph 14.
    ASSERT_EQ(mesh.Count(), 4 * (15 + 2));
    EXPECT_EQ(mesh[4 * 8].position.x, mesh[0].position.x);
    EXPECT_THAT(mesh[4 * 16].position, IsAt(mesh[4 * 8 + 3].position.x, mesh[4 * 8 + 3].position.y));
    EXPECT_EQ(mesh[4 * 16 + 1].position.x, mesh[4 * 14 + 1].position.x);
    EXPECT_EQ(mesh[4 * 16].color, Color32(255, 0, 0));
}

TEST_F(RichTexts, ShowSpritesOverTheirPlaceholders) {
    // The line starts at x = -200 and 国 takes 40, so the icon, 40 high and twice as wide, spans
    // -160 to -80 with its middle at -120. The whole width is 40 + 80 + 40 = 160.
    RichText& text = Make("国<#icon^40^2><#100:2000000000>");
    ASSERT_EQ(text.Images().size(), 2u);
    const Image& icon = *text.Images()[0];
    const Image& animated = *text.Images()[1];
    EXPECT_TRUE(icon.GetSprite());
    EXPECT_EQ(icon.Owner().Size(), Vec2(80, 40));
    EXPECT_NEAR(icon.Owner().LocalPosition().x, -120, 0.01);
    EXPECT_EQ(text.Mesh()[4].position, text.Mesh()[6].position);
    EXPECT_NEAR(text.PreferredWidth(), 160, 0.01);

    // Just two frames exist, so loading must end at the first one missing, whatever the count
    // says, and the third look is back at 100.
    for (int i = 0; i < 3; ++i) {
        notes.push_back(animated.GetSprite()->name);
        Run(0.1s);
    }
    EXPECT_THAT(notes, ElementsAre("100", "101", "100"));

    // The copy uses its cloned children instead of adding two more, and hides them with a zero
    // scale. The original's icon must keep its own.
    const Ref<RichText> copy = Clone(text, text.Owner().Parent());
    copy->SetText("plain");
    ASSERT_EQ(copy->Owner().ChildCount(), 2);
    EXPECT_EQ(copy->Owner().Child(0).LocalScale(), Vec3());
    EXPECT_EQ(icon.Owner().LocalScale(), Vec3(1));
}

// The main loop sleeps for as long as the text asks, and the frame after a sleep takes a scaled delta no longer than
// the longest: a slow game still turns the pictures once a tenth of its own second.
TEST_F(RichTexts, TurnTheirPicturesOnTimeInASlowGameThatSleepsBetweenFrames) {
    const Image& animated = *Make("<#100:2000000000>").Images()[0];
    std::string shown = animated.GetSprite()->name;
    const auto turns = [&] { return std::exchange(shown, animated.GetSprite()->name) != shown; };
    // Waits for a turn, so that the time measured below starts with a fresh picture.
    for (int i = 0; i < 60 && !turns(); ++i)
        Step();
    The<Time>().SetScale(0.1f);
    double slept = 0;
    for (int i = 0; i < 20 && !turns(); ++i) {
        const double due = world->SecondsToNextFrame();
        ASSERT_GT(due, 0);
        ASSERT_LT(due, 10);
        world->Step(static_cast<float>(due), static_cast<float>(due));
        slept += due;
    }
    EXPECT_NEAR(slept, 1, 0.1) << "a tenth of a second at a tenth of the speed";
}

TEST_F(RichTexts, TheOlderTwinHasBlueLinksAndEmojis) {
    LinkImageText::funLoadSprite() = [this](const std::string& name) {
        notes.push_back(name);
        auto sprite = Sprite::Create(std::make_shared<Texture>(1, 1));
        sprite->name = name;
        return sprite;
    };
    auto& text = Make<LinkImageText>("国<quad name=smile size=40 width=1 /><a href=shop>国国</a>");
    text.onHrefClick() = Note("link");
    // Column 0 is outside the link and, unlike in RichText, gives no note. The picture takes
    // column 1, so column 3 is the link's second glyph.
    Tap(Character(0, 0));
    Tap(Character(3, 0));
    EXPECT_THAT(notes, ElementsAre("smile", "link shop"));
    EXPECT_EQ(text.Mesh()[text.Links()[0].startIndex].color, Color32(0, 0, 255));
    EXPECT_NEAR(text.Images()[0]->Owner().AnchoredPosition().x, -140, 0.01);

    text.SetText("<quad name=smile size=50% width=1 />");
    text.SetText("plain");
    EXPECT_FALSE(text.Images()[0]->IsEnabled());
}

using WidgetGallery = RichTexts;

TEST_F(WidgetGallery, ShowsEveryShapeAndTextEffect) {
    The<Assets>().Mount(Bundle::FromFile(support::PackedContentFolder() + "/builtin.dat"));
    PutFile("sample.json", R"({"name": "Cell", "size": 0, "children": [
        {"name": "Sample", "size": [300, 200], "position": [0, 24]},
        {"name": "Caption", "size": [340, 40], "position": [0, -110],
         "components": {"Text": {"fontSize": 30, "color": "#a9bcd0", "alignment": "MiddleCenter"}}}]})");
    Build(ReadFile(support::SourceFile("tests/widgets/Gallery.json")));
    for (const int width : {540, 900}) {
        The<Screen>().Resize(width, 1200);
        Step(3);
        // Set again for each width, once the steps after the resize have put the star in its new
        // place.
        At<HollowOutMask>("Mask").SetTarget(Find("Star"));
        const auto picture = Screenshot(fmt::format("widgets-{}", width));
        for (const Ref<Image> image : At<RichText>("Rich").Images())
            EXPECT_EQ(ColorAt(*picture, image->Owner()), Color32(255, 190, 60));
    }
}

}  // namespace
}  // namespace widgets
