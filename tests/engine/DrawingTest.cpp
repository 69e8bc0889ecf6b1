/*
 * Draws small canvases on a screen of 200 x 200 and compares pixels, draw order, mesh corners and
 * rebuild counts with values worked out by hand. Nodes are changed directly; Step brings meshes
 * and culling up to date, Record gives the list of draws, and Capture renders a frame to be read.
 * Several tests draw one scene in two ways, such as just its changed parts and the whole, and
 * demand equal pixels. Others cover cameras that draw into textures, and the reading and writing
 * of picture files.
 */
#include <set>
#include <thread>

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/core/Threads.h"
#include "engine/render/ChangedArea.h"
#include "engine/render/GlContext.h"
#include "engine/render/Gpu.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Canvases.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectClip.h"
#include "engine/ui/ScreenSpace.h"
#include "support/World.h"

namespace {

using namespace engine;
using namespace support;
using testing::ElementsAre;

constexpr Color32 Red(255, 0, 0);
constexpr Color32 Green(0, 255, 0);
constexpr Color32 Blue(0, 0, 255);
constexpr Color32 Black(0, 0, 0);

MATCHER_P(IsNear, expected, "") {
    *result_listener << fmt::format("which is {}, {}", arg.x, arg.y);
    return glm::distance(arg, expected) < 0.01f;
}

// Allows each channel, alpha included, to be off by 3, which leaves room for rounding in blending
// and filtering.
MATCHER_P(LooksLike, expected, "") {
    return std::max({std::abs(arg.r - expected.r), std::abs(arg.g - expected.g), std::abs(arg.b - expected.b),
                     std::abs(arg.a - expected.a)}) <= 3;
}

/// A screen of 200 x 200 with a canvas that has a unit for each pixel.
class Drawing : public World {
protected:
    Drawing() {
        The<Screen>().Resize(200, 200);
        canvas = Node::CreateRect("Canvas")->Add<Canvas>();
    }

    // Without further settings the square is 100 x 100 in the middle of the canvas, so it covers
    // the pixels 50 to 149 both ways. Positions in the tests are offsets from pixel (100, 100).
    Ref<Image> Square(std::string name, Color32 color, Ref<Node> parent = {}) {
        const Ref<Image> image =
            Node::CreateRect(std::move(name), parent ? parent : Ref(canvas->Owner()))->Add<Image>();
        image->SetColor(color.ToColor());
        return image;
    }

    // Renders a new frame at each call, so a change shows without a Step in between. Here y counts
    // upwards from the lower edge.
    static Color32 PixelAt(int x, int y) { return The<Renderer>().Capture()->Pixel(x, y); }

    // Names in the order of drawing: what comes later covers what comes earlier.
    static std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (const Canvases::Entry& entry : The<Canvases>().DrawOrder())
            names.push_back(entry.graphic->Owner().Name());
        return names;
    }

    Ref<Canvas> canvas;
};

TEST_F(Drawing, TheScalerExpandsTheCanvasAndFollowsTheScreen) {
    canvas->Owner().Add<CanvasScaler>();
    // The smaller of the two ratios to 1080 x 2400 sets the scale. For 900 x 1200 these are 0.83
    // and 0.5, so 0.5 wins and the canvas becomes 1800 x 2400: it may grow beyond the reference
    // size but not fall short of it.
    const std::pair<Vec2i, Vec2> cases[] = {
        {{540, 1200}, {1080, 2400}}, {{900, 1200}, {1800, 2400}}, {{540, 1500}, {1080, 3000}}};
    for (const auto& [screen, size] : cases) {
        The<Screen>().Resize(screen.x, screen.y);
        EXPECT_THAT(canvas->Owner().Size(), IsNear(size));
        EXPECT_THAT(Vec2(canvas->Owner().WorldCorners()[2]), IsNear(Vec2(screen)));
    }
    The<Screen>().SetOrientation(Orientation::LandscapeLeft);
    EXPECT_EQ(The<Screen>().SafeArea(), (Rect{0, 0, 1500, 540}));
    Step();
    EXPECT_EQ(world->Find<GlContext>(), nullptr) << "nobody has looked at a pixel";
}

TEST_F(Drawing, LayersAndOrdersComeBeforeTheHierarchy) {
    const Ref<Canvas> lifted = Square("lifted", Red)->Owner().Add<Canvas>();
    Square("child", Red, lifted->Owner());
    const Ref<Image> plain = Square("plain", Red);
    Square("other", Red, Node::CreateRect("Other")->Add<Canvas>()->Owner());
    // An order on a nested canvas has no effect until it overrides the sorting, so lifted still
    // stands at its place in the hierarchy.
    lifted->SetSortingOrder(5);
    EXPECT_THAT(Order(), ElementsAre("lifted", "child", "plain", "other"));

    lifted->SetOverrideSorting(true);
    EXPECT_THAT(Order(), ElementsAre("plain", "other", "lifted", "child"));
    // The layer weighs more than the order. Lifted overrides and stays in its own layer with order
    // 5, so it now comes before plain, which moves up with the canvas.
    canvas->SetSortingLayer("uiLayer");
    EXPECT_THAT(Order(), ElementsAre("other", "lifted", "child", "plain"));
    lifted->SetOverrideSorting(false);
    plain->Owner().MoveFirst();
    DestroyNow(lifted->Owner().Find("child"));
    EXPECT_THAT(Order(), ElementsAre("other", "plain", "lifted"));
}

TEST_F(Drawing, OnlyWhatChangesItsShapeIsRebuilt) {
    const Ref<Image> moved = Square("moved", Red);
    const Ref<Image> resized = Square("resized", Red);
    const Ref<CanvasGroup> group = canvas->Owner().Add<CanvasGroup>();
    Step();
    const std::int64_t before = The<Canvases>().RebuildCount();

    // Moving, tinting, setting the same colour again and fading leave the mesh as it is. The new
    // size is the one change that costs a rebuild, hence before + 1.
    moved->Owner().SetAnchoredPosition({30, 0});
    moved->SetTint(Color::Black());
    moved->SetColor(moved->GetColor());
    group->SetAlpha(0.5f);
    resized->Owner().SetSize({10, 10});
    resized->SetAlpha(0.5f);
    Step(3);
    EXPECT_EQ(The<Canvases>().RebuildCount(), before + 1);
    EXPECT_EQ(The<Renderer>().Record().DrawCalls(), 1);
}

TEST_F(Drawing, GroupsFadeAndMaterialsGrey) {
    const Ref<Image> image = Square("image", Red);
    EXPECT_EQ(PixelAt(50, 149), Red);
    EXPECT_EQ(PixelAt(49, 149), Black);

    image->SetMaterial(Material::Grey());
    // Grey weighs red with about 0.3, and 0.299 * 255 is 76.
    EXPECT_THAT(PixelAt(100, 100), LooksLike(Color32(76, 76, 76)));
    // A shader name that is not known must still draw, with the colour multiplied in: 255 * 128 /
    // 255 = 128.
    PutFile("half.json", R"({"type": "Material", "shader": "Unheard of", "properties": {"_Color": "#808080"}})");
    image->SetMaterial(The<Assets>().Load<Material>("half.json"));
    EXPECT_THAT(PixelAt(100, 100), LooksLike(Color32(128, 0, 0)));

    image->SetMaterial(nullptr);
    // Nested groups multiply: 0.5 * 0.5 leaves a quarter of 255, which is 64 over black. Ignoring
    // the parent's group brings it back to 128.
    canvas->Owner().Add<CanvasGroup>()->SetAlpha(0.5f);
    const Ref<CanvasGroup> own = image->Owner().Add<CanvasGroup>();
    own->SetAlpha(0.5f);
    EXPECT_THAT(PixelAt(100, 100), LooksLike(Color32(64, 0, 0)));
    own->ignoreParentGroups = true;
    EXPECT_THAT(PixelAt(100, 100), LooksLike(Color32(128, 0, 0)));
}

TEST_F(Drawing, AClipCutsCullsAndLetsGo) {
    const Ref<RectClip> clip = Node::CreateRect("Clip", canvas->Owner())->Add<RectClip>();
    const Ref<Image> image = Square("image", Red, clip->Owner());
    // The image now covers 100 to 199, while the clip ends at 150. Hits have to respect the same
    // edge as the pixels.
    image->Owner().SetAnchoredPosition({50, 0});
    EXPECT_EQ(PixelAt(149, 100), Red);
    EXPECT_EQ(PixelAt(150, 100), Black);
    EXPECT_TRUE(image->IsHit({140, 100}, {}));
    EXPECT_FALSE(image->IsHit({160, 100}, {}));

    // Now the image begins at 160, wholly outside the clip, and is culled. Under its new parent it
    // must show again, free of the old clip.
    image->Owner().SetAnchoredPosition({110, 0});
    Step();
    EXPECT_TRUE(image->IsCulled());
    image->Owner().SetParent(canvas->Owner());
    EXPECT_EQ(PixelAt(180, 100), Red);

    EXPECT_TRUE(image->IsHit({180, 100}, {}));
    canvas->Owner().Add<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_FALSE(image->IsHit({180, 100}, {}));
}

TEST_F(Drawing, SpritesAreSlicedFittedAndFilled) {
    // The left 8 columns are green in the lower half and transparent above; the rest is blue. Row
    // 0 is the lowest, so green appears near the bottom of the image.
    Texture atlas(40, 20, Blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 8; ++x)
            atlas.SetPixel(x, y, y < 10 ? Green : Color32(0, 0, 0, 0));
    PutFile("atlas.png", atlas.EncodePng());
    PutFile("bar.sprite", R"({"type": "Sprite", "texture": "atlas.png", "border": [8, 0, 8, 0], "density": 0.5})");
    const Ref<Image> image = Square("image", {});
    image->SetSprite(The<Assets>().Load<Sprite>("bar.sprite"));

    // At density 0.5 a border of 8 pixels is 16 units wide and ends at pixel 66: 62 lies in the
    // border and 69 in the middle. At y = 140 the border is transparent, so with the threshold set
    // it no longer takes hits.
    image->SetImageType(ImageType::Sliced);
    EXPECT_EQ(PixelAt(62, 60), Green);
    EXPECT_EQ(PixelAt(69, 60), Blue);
    image->alphaHitThreshold = 0.5f;
    EXPECT_FALSE(image->IsHit({62, 140}, {}));
    EXPECT_TRUE(image->IsHit({69, 140}, {}));

    // The sprite is twice as wide as high, so keeping its shape in 100 x 100 gives 100 x 50.
    // Filling a quarter from the right leaves x from 25 to 50.
    image->SetImageType(ImageType::Filled);
    image->SetPreserveAspect(true);
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillOrigin(1);
    image->SetFillAmount(0.25f);
    Step();
    EXPECT_EQ(image->Mesh().Bounds(), (Rect{25, -25, 25, 50}));
    // The amount is still 0.25, and the quarter turn fills the upper right part of 50 x 25, whose
    // centre is (25, 12.5).
    image->SetFillMethod(FillMethod::Radial360);
    image->SetFillOrigin(2);
    Step();
    EXPECT_THAT(image->Mesh().Bounds().Center(), IsNear(Vec2(25, 12.5f)));

    image->SetNativeSize();
    EXPECT_EQ(image->Owner().Size(), Vec2(80, 40));
    // A size without area must give an empty mesh rather than a flipped one.
    image->Owner().SetSize({0, -5});
    Step();
    EXPECT_EQ(image->Mesh().Count(), 0);
}

TEST_F(Drawing, AFrameDrawnAgainWhereItChangedIsTheFrameDrawnWhole) {
    Square("ground", Color32(40, 90, 160))->Owner().SetSize({200, 200});
    const Ref<Image> turning = Square("turning", Color32(255, 0, 0, 160));
    turning->Owner().SetSize({30, 30});
    const Ref<Image> fading = Square("fading", Color32(0, 255, 0, 120));
    fading->Owner().SetAnchoredPosition({-40, 60});
    fading->Owner().SetSize({40, 20});
    const auto noise = std::make_shared<Texture>(8, 8);
    const Ref<RawImage> raw = Node::CreateRect("raw", canvas->Owner())->Add<RawImage>();
    raw->SetTexture(noise);
    raw->Owner().SetAnchoredPosition({60, -60});
    raw->Owner().SetSize({24, 24});
    const Ref<RectClip> clip = Node::CreateRect("clip", canvas->Owner())->Add<RectClip>();
    clip->Owner().SetAnchoredPosition({-60, -60});
    clip->Owner().SetSize({40, 40});
    const Ref<Image> sliding = Square("sliding", Color32(255, 255, 0, 200), clip->Owner());
    sliding->Owner().SetSize({30, 30});
    // The translucent strip lies over the middle of the scene, so a part that is drawn again has
    // to blend its layers in the right order to match.
    Square("cover", Color32(255, 255, 255, 90))->Owner().SetSize({60, 200});

    // Each change differs from one round to the next, so every frame but those of "nothing" has
    // something to draw again. In "pixels" no corner moves, and the difference lies in the texture
    // alone.
    const struct {
        std::string_view change;
        std::function<void(int)> make;
    } cases[] = {
        {"nothing", [](int) {}},
        {"a turn",
         [&](int i) {
             turning->Owner().SetLocalEuler({0, 0, 13.7f * static_cast<float>(i)});
         }},
        {"a fade", [&](int i) { fading->SetColor(Color(0, 1, 0, 0.1f * static_cast<float>(i))); }},
        {"pixels", [&](int i) { noise->SetPixel(i % 8, i / 8 % 8, Color32(255, 0, 255, 40 * i % 256)); }},
        {"a clipped slide",
         [&](int i) {
             sliding->Owner().SetAnchoredPosition({7.3f * static_cast<float>(i), 3});
         }},
        {"one gone", [&](int i) { fading->Owner().SetActive(i % 2 == 0); }},
        {"two far apart",
         [&](int i) {
             turning->Owner().SetLocalEuler({0, 0, -9.1f * static_cast<float>(i)});
             noise->SetPixel(i, i, Color32(0, 0, 255));
         }},
        {"one raised", [&](int i) { turning->Owner().SetSiblingIndex(i % 2 == 0 ? 1 : 6); }},
    };
    RenderTexture picture(200, 200, 16);
    for (const auto& [change, make] : cases) {
        SCOPED_TRACE(change);
        for (int i = 1; i <= 3; ++i) {
            Step();
            // The picture holds the old frame in full before the change is made. Then the changed
            // parts alone are drawn over it, and Capture supplies the same frame drawn from
            // scratch to compare with.
            const DrawList before = The<Renderer>().Record();
            The<Gpu>().Draw(before, picture);
            make(i);
            Step();
            const DrawList now = The<Renderer>().Record();
            ChangedArea changes;
            const std::optional<std::span<const Rect>> parts = changes.Between(before, now, {200, 200}, &Gpu::HasSeen);
            ASSERT_TRUE(parts);
            EXPECT_EQ(parts->empty(), change == "nothing");
            float drawn = 0;
            // The parts together must stay below 10000 pixels. The cover alone has 12000, so
            // touching what lies under it must not bring all of it back.
            for (const Rect& part : *parts)
                drawn += part.width * part.height;
            EXPECT_LT(drawn, 200 * 200 / 4) << "only a small part is drawn again";
            The<Gpu>().Draw(now, picture, parts);
            The<Gpu>().Read(picture, Gpu::Alpha::Opaque);
            const std::shared_ptr<Texture> whole = The<Renderer>().Capture();
            ASSERT_TRUE(std::ranges::equal(picture.Pixels(), whole->Pixels())) << "frame " << i;
        }
    }
}

TEST_F(Drawing, WhereAPictureLeavesNothingBehindThePartDrawnAgainIsBlack) {
    // There is no ground here, so the place that the square leaves has to be wiped to black. As it
    // is translucent, drawing over old pixels without wiping them would show as well.
    const Ref<Image> moving = Square("moving", Color32(255, 0, 0, 160));
    moving->Owner().SetSize({30, 30});
    RenderTexture picture(200, 200, 16);
    for (const Vec2& to : {Vec2(40, -25), Vec2(-70, 55)}) {
        Step();
        const DrawList before = The<Renderer>().Record();
        The<Gpu>().Draw(before, picture);
        moving->Owner().SetAnchoredPosition(to);
        Step();
        const DrawList now = The<Renderer>().Record();
        ChangedArea changes;
        The<Gpu>().Draw(now, picture, changes.Between(before, now, {200, 200}, &Gpu::HasSeen));
        The<Gpu>().Read(picture, Gpu::Alpha::Opaque);
        EXPECT_TRUE(std::ranges::equal(picture.Pixels(), The<Renderer>().Capture()->Pixels()));
    }
}

// A shadow's triangles are flattened where the light throws them, away from the corners that the list holds.
TEST_F(Drawing, AShadowThatMovesIsDrawnAgainWhereItFalls) {
    const auto light = Material::Create(shaders::Shadowed);
    light->SetVector("_ShadowPlane", {0, 0, 1, 0});
    light->SetVector("_WorldPos", {55, 55, 10, 1});
    light->SetVector("_ShadowFadeParams", {1e4f, 1, 0.8f, 0});
    light->SetFloat("_ShadowFalloff", 1);
    const auto frame = [&](Vec2 corner, Vec2 way) {
        // The direction goes into the one material that the lists share, which is why the old
        // frame is drawn below before the next one is built.
        light->SetVector("_ShadowProjDir", {way, -1, 0});
        DrawList list;
        list.BeginPass({.worldToClip = glm::orthoLH_NO(0.0f, 200.0f, 0.0f, 200.0f, -100.0f, 100.0f), .overlay = true});
        const std::uint32_t ground[] = {0, 1, 2, 0, 2, 3};
        const std::uint32_t bothFaces[] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
        const auto fill = [](std::span<DrawList::Vertex> corners, Vec2 min, Vec2 max, float z, Color32 color) {
            const Vec2 at[] = {min, {max.x, min.y}, max, {min.x, max.y}};
            for (int i = 0; i < 4; ++i)
                corners[i] = {Vec3(at[i], z), {}, color};
        };
        fill(list.Add({}, 4, ground), {0, 0}, {200, 200}, 0, Color32(250, 240, 200));
        // The caster floats 10 above the ground, so its shadow lands 10 times the way aside. From
        // (40, 40), the way (3, 0) puts it at x = 70 to 100, and (6, -2) at x = 100 to 130 and y =
        // 20 to 50. Triangles in both windings keep the result independent of which side faces the
        // camera.
        fill(list.Add({.material = light.get(), .shadow = true}, 4, bothFaces), corner, corner + 30.0f, 10, Red);
        return list;
    };

    const struct {
        std::string_view change;
        Vec2 corner;
        Vec2 way;
    } cases[] = {
        {"the light turns", {40, 40}, {6, -2}},
        {"the caster moves", {70, 40}, {3, 0}},
    };
    RenderTexture picture(200, 200, 16);
    RenderTexture whole(200, 200, 16);
    for (const auto& [change, corner, way] : cases) {
        SCOPED_TRACE(change);
        const DrawList before = frame({40, 40}, {3, 0});
        The<Gpu>().Draw(before, picture);
        const DrawList now = frame(corner, way);
        ChangedArea changes;
        const std::optional<std::span<const Rect>> parts = changes.Between(before, now, {200, 200}, &Gpu::HasSeen);
        The<Gpu>().Draw(now, picture, parts);
        The<Gpu>().Read(picture, Gpu::Alpha::Opaque);
        The<Gpu>().Draw(now, whole);
        The<Gpu>().Read(whole, Gpu::Alpha::Opaque);
        int shaded = 0;
        // Counting starts at x = 100, right of the caster in both cases, so the 900 pixels found
        // belong to the shadow alone.
        for (int y = 0; y < 200; ++y)
            for (int x = 100; x < 200; ++x)
                shaded += whole.Pixel(x, y) != Color32(250, 240, 200);
        EXPECT_EQ(shaded, 30 * 30) << "the shadow falls away from its caster";
        EXPECT_TRUE(std::ranges::equal(picture.Pixels(), whole.Pixels()));
    }
}

TEST_F(Drawing, TheWholeFrameIsDrawnAgainWhenItsSetUpChanges) {
    Square("image", Red);
    Step();
    const DrawList before = The<Renderer>().Record();
    ChangedArea changes;
    // No value means that the parts cannot be told and the whole frame is due, unlike an empty
    // span, which means that nothing changed. An empty first list and a new screen size both lead
    // here.
    EXPECT_EQ(changes.Between(DrawList(), before, {200, 200}, &Gpu::HasSeen), std::nullopt);
    The<Screen>().Resize(300, 200);
    Step();
    EXPECT_EQ(changes.Between(before, The<Renderer>().Record(), {300, 200}, &Gpu::HasSeen), std::nullopt);
}

TEST_F(Drawing, TransparentPixelsDoNotStainTheEdges) {
    // Pixel 100 lies almost midway between the two texels and takes about 0.49 of the red one:
    // 0.49 * 255 = 125. The other texel is green but fully transparent, and its colour must not
    // seep into the blend.
    const auto texture = std::make_shared<Texture>(2, 1, Color32(0, 255, 0, 0));
    texture->SetPixel(0, 0, Red);
    Node::CreateRect("Raw", canvas->Owner())->Add<RawImage>()->SetTexture(texture);
    EXPECT_THAT(PixelAt(100, 100), LooksLike(Color32(125, 0, 0)));
    // A change to a texture that has already been drawn must reach the next frame.
    texture->SetPixel(0, 0, Blue);
    EXPECT_EQ(PixelAt(55, 100), Blue);
}

// A part goes to the GPU alone, so it must not wipe the parts sent before, and its rows of two channels may have any
// length. A new context is given them all again.
TEST_F(Drawing, AWriteOnlyTextureShowsItsPartsOverItsFill) {
    // Stretched over 200 x 200, a texel covers 40 x 50 pixels, so pixel (140, 100) shows texel (3,
    // 2). Point filtering keeps neighbours from blending, and the colours used have no blue, which
    // this format would drop.
    const std::shared_ptr<Texture> written = Texture::WriteOnly(5, 4, Black);
    written->redGreenOnly = true;
    written->filter = FilterMode::Point;
    const Ref<RawImage> raw = Node::CreateRect("Raw", canvas->Owner())->Add<RawImage>();
    raw->Owner().SetSize({200, 200});
    raw->SetTexture(written);
    written->Put({0, 0}, {1, 2}, std::vector{Red, Green});
    EXPECT_EQ(PixelAt(20, 20), Red);
    EXPECT_EQ(PixelAt(20, 60), Green);
    EXPECT_EQ(PixelAt(180, 180), Black);

    written->Put({3, 2}, {2, 1}, std::vector{Green, Color32(255, 255, 0)});
    const auto expectAll = [&] {
        EXPECT_EQ(PixelAt(20, 20), Red);
        EXPECT_EQ(PixelAt(20, 60), Green);
        EXPECT_EQ(PixelAt(140, 100), Green);
        EXPECT_EQ(PixelAt(180, 100), Color32(255, 255, 0));
        EXPECT_EQ(PixelAt(100, 180), Black);
    };
    expectAll();
    // The GPU is replaced while the texture lives on, so fill and parts have to be restored
    // without another Put.
    The<Gpu>().Abandon();
    world->Provide<Gpu>(std::make_shared<Gpu>());
    expectAll();

    // The pixels cannot be read back from such a texture. A part must also fit, and 4 + 2 goes
    // beyond the width of 5, and it must bring as many pixels as its size says.
    EXPECT_THROW(written->Pixels(), Error);
    EXPECT_THROW(written->Put({4, 0}, {2, 1}, std::vector{Red, Red}), Error);
    EXPECT_THROW(written->Put({0, 0}, {2, 1}, std::vector{Red}), Error);
}

TEST_F(Drawing, AReducedPictureIsAveragedRatherThanThinnedOut) {
    // Only the upper half has stripes, one red row in four, and the picture shrinks about
    // eightfold. Averaging gives 255 / 4 = 64 on each row, whereas picking single rows would give
    // full red or black. The lower half has to stay black.
    const auto stripes = std::make_shared<Texture>(803, 803, Black);
    for (int y = 400; y < 803; y += 4)
        std::ranges::fill(stripes->EditRows(y, 1), Red);
    stripes->filter = FilterMode::Trilinear;
    Node::CreateRect("Raw", canvas->Owner())->Add<RawImage>()->SetTexture(stripes);
    const auto picture = The<Renderer>().Capture();
    for (int y = 102; y < 148; ++y) {
        EXPECT_THAT(picture->Pixel(100, y), LooksLike(Color32(64, 0, 0)));
        EXPECT_EQ(picture->Pixel(100, y - 50), Black);
    }
}

// With the shader's bias, a picture drawn no more than twice reduced samples its full size alone, as a picture without
// smaller levels does; more reduced, it blends in the next level.
TEST_F(Drawing, APictureReducedUpToTwiceLooksAsWithoutSmallerLevels) {
    const auto noise = std::make_shared<Texture>(128, 128);
    std::uint32_t seed = 7;
    // A fixed seed makes the same noise in each run, and the alpha stays between 128 and 255, so
    // every pixel shows.
    for (Color32& pixel : noise->EditPixels()) {
        seed = seed * 1664525 + 1013904223;
        pixel = Color32(seed >> 24, seed >> 16, seed >> 8, 255 - (seed & 0x7f));
    }
    const Ref<RawImage> raw = Node::CreateRect("Raw", canvas->Owner())->Add<RawImage>();
    raw->SetTexture(noise);
    // The cases crowd around the limit of 2, with 1.98 just below it and 2.05 just above. A turn
    // must not count as further reduction.
    const struct {
        float reduced;
        float turn;
    } cases[] = {{0.5f, 0},  {1, 0},     {1.5f, 0}, {1.9f, 0}, {1.98f, 0},   {1.5f, 2},  {1.9f, 30}, {1.9f, 45},
                 {1.98f, 2}, {2.05f, 0}, {2.3f, 2}, {3, 45},   {1.0f, 0.3f}, {2.3f, 45}, {2.05f, 20}};
    for (const auto& [reduced, turn] : cases) {
        SCOPED_TRACE(fmt::format("{} times reduced, turned by {}", reduced, turn));
        raw->Owner().SetSize(Vec2(128 / reduced));
        raw->Owner().SetLocalEuler({0, 0, turn});
        noise->filter = FilterMode::Trilinear;
        const auto mipmapped = The<Renderer>().Capture();
        noise->filter = FilterMode::Bilinear;
        const auto plain = The<Renderer>().Capture();
        EXPECT_EQ(std::ranges::equal(mipmapped->Pixels(), plain->Pixels()), reduced <= 2);
    }
}

TEST_F(Drawing, PicturesPreparedAheadShowAsTheyWouldOtherwise) {
    const auto stripes = std::make_shared<Texture>(803, 803, Black);
    for (int y = 400; y < 803; y += 4)
        std::ranges::fill(stripes->EditRows(y, 1), Red);
    stripes->filter = FilterMode::Trilinear;
    const auto faint = std::make_shared<Texture>(5, 3, Color32(0, 255, 0, 128));
    const auto channels = std::make_shared<Texture>(4, 4, Color32(200, 100, 50));
    channels->redGreenOnly = true;
    const auto edited = std::make_shared<Texture>(3, 3, Red);
    const auto show = [&](const std::shared_ptr<Texture>& texture, Vec2 position, Vec2 size) {
        const Ref<RawImage> image = Node::CreateRect("Raw", canvas->Owner())->Add<RawImage>();
        image->SetTexture(texture);
        image->Owner().SetAnchoredPosition(position);
        image->Owner().SetSize(size);
    };
    show(stripes, {0, 0}, {100, 100});
    show(faint, {-80, 80}, {20, 20});
    show(channels, {80, 80}, {20, 20});
    show(edited, {80, -80}, {20, 20});

    // The uploads are prepared on other threads. Waiting for the pool makes sure that the capture
    // below meets finished work, and that the edit comes after it.
    Gpu::PrepareUploads(The<Renderer>().Record());
    while (IsThreadPoolBusy())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // This edit makes the prepared copy out of date, so the frame has to show blue and not the red
    // that was prepared.
    std::ranges::fill(edited->EditRows(0, 3), Blue);
    const auto picture = The<Renderer>().Capture();
    for (int y = 102; y < 148; ++y) {
        EXPECT_THAT(picture->Pixel(100, y), LooksLike(Color32(64, 0, 0)));
        EXPECT_EQ(picture->Pixel(100, y - 50), Black);
    }
    EXPECT_THAT(picture->Pixel(20, 180), LooksLike(Color32(0, 128, 0)));
    EXPECT_THAT(picture->Pixel(180, 180), LooksLike(Color32(200, 100, 0)));
    EXPECT_EQ(picture->Pixel(180, 20), Blue);
}

TEST_F(Drawing, AShadowPutsItsStreamBeforeTheQuads) {
    const Ref<Image> image = Square("image", Red);
    image->Owner().Add<Shadow>()->SetEffectDistance({5, -5});
    Step();
    std::vector<Vec2> corners;
    for (const Vertex& vertex : image->Mesh().Vertices())
        corners.emplace_back(vertex.position);
    // The shadow's six corners are the square's own, moved by (5, -5), so (-50, 50) becomes (-45,
    // 45). They stand first in the mesh because what is drawn first lies behind.
    EXPECT_THAT(corners,
                ElementsAre(Vec2(-45, 45), Vec2(55, 45), Vec2(55, -55), Vec2(55, -55), Vec2(-45, -55), Vec2(-45, 45),
                            Vec2(-50, 50), Vec2(50, 50), Vec2(50, -50), Vec2(50, -50), Vec2(-50, -50), Vec2(-50, 50)));
    EXPECT_EQ(image->Mesh()[0].color, Color32(0, 0, 0, 128));
}

TEST_F(Drawing, ACameraCanvasLooksLikeAnOverlay) {
    const Ref<Camera> camera = Node::Create("Camera")->Add<Camera>();
    camera->Owner().SetPosition({3, 4, -10});
    camera->Owner().SetLocalEuler({20, 30, 0});
    camera->background = Blue.ToColor();
    canvas->SetMode(RenderMode::Camera);
    canvas->SetWorldCamera(camera);
    const Ref<Image> image = Square("image", Red);
    image->Owner().SetAnchoredPosition({20, 0});

    // The canvas follows the tilted camera, so the square covers 70 to 169 just as it would in an
    // overlay. The samples keep 3 pixels away from the edge at 70, since at half render scale one
    // drawn pixel spans two on the screen.
    for (const bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        The<Screen>().SetRenderScale(orthographic ? 0.5f : 1);
        EXPECT_EQ(PixelAt(73, 100), Red);
        EXPECT_EQ(PixelAt(67, 100), Blue);
        EXPECT_THAT(WorldToScreen(image->Owner().Position(), camera), IsNear(Vec2(120, 100)));
        EXPECT_THAT(ScreenToLocal(image->Owner(), {130, 70}, camera).value(), IsNear(Vec2(10, -30)));
    }
    // Clearing the lowest bit hides layer 0, where the canvas is, and leaves the camera's
    // background.
    camera->cullingMask = ~1;
    EXPECT_EQ(PixelAt(100, 100), Blue);
}

TEST_F(Drawing, ACameraDrawsIntoATextureThatTheScreenShows) {
    const Ref<Camera> camera = Node::Create("Camera")->Add<Camera>();
    camera->target = std::make_shared<RenderTexture>(64, 64, 16);
    camera->background = Color::Clear();
    const Ref<Canvas> inner = Node::CreateRect("Inner")->Add<Canvas>();
    inner->SetMode(RenderMode::Camera);
    inner->SetWorldCamera(camera);
    Square("upper half", Color32(0, 255, 0, 128), inner->Owner())->Owner().SetAnchoredPosition({0, 50});
    Node::CreateRect("Raw", canvas->Owner())->Add<RawImage>()->SetTexture(camera->target);

    // A camera that draws into a texture does not count as the main one.
    EXPECT_FALSE(Camera::Main());
    EXPECT_THAT(PixelAt(100, 130), LooksLike(Color32(0, 128, 0)));
    EXPECT_EQ(PixelAt(100, 70), Black);
    The<Renderer>().ReadBack(*camera->target);
    // Read back, the colour is the full 255 with its alpha beside it, whereas on the black screen
    // above the same pixel appears as 128.
    EXPECT_THAT(camera->target->Pixel(32, 50), LooksLike(Color32(0, 255, 0, 128)));
}

TEST_F(Drawing, ARenderTextureKeepsItsFormatAndSmoothsItsEdgesWithSamples) {
    const Ref<Camera> camera = Node::Create("Camera")->Add<Camera>();
    camera->background = Color::Clear();
    const Ref<Canvas> inner = Node::CreateRect("Inner")->Add<Canvas>();
    inner->SetMode(RenderMode::Camera);
    inner->SetWorldCamera(camera);
    const Ref<Image> square = Square("tilted", Color32(200, 100, 50), inner->Owner());
    square->Owner().SetSize({30, 30});
    square->Owner().SetLocalEuler({0, 0, 30});
    // Draws the tilted square into a new target and returns the distinct colours found there, so
    // blended edges show up as additional entries.
    const auto shades = [&](ColorFormat format, int samples) {
        camera->target = std::make_shared<RenderTexture>(64, 64, 16, format, samples);
        The<Renderer>().ReadBack(*camera->target);
        std::set<std::tuple<int, int, int, int>> seen;
        for (const Color32 pixel : camera->target->Pixels())
            seen.emplace(pixel.r, pixel.g, pixel.b, pixel.a);
        return seen;
    };
    using Shade = std::tuple<int, int, int, int>;
    EXPECT_THAT(shades(ColorFormat::Rgba8, 1),
                testing::UnorderedElementsAre(Shade(0, 0, 0, 0), Shade(200, 100, 50, 255)));
    // With one channel, green and blue read as 0 and alpha as 255, even where the target was
    // cleared to transparent.
    EXPECT_THAT(shades(ColorFormat::R8, 1), testing::UnorderedElementsAre(Shade(0, 0, 0, 255), Shade(200, 0, 0, 255)));
    EXPECT_GT(shades(ColorFormat::Rgba8, 4).size(), 3u);  // the tilted edges are partly covered
}

TEST_F(Drawing, PicturesSurviveEncodingAndBrokenFilesAreNamed) {
    Texture picture(16, 16, Red);
    std::ranges::fill(picture.EditRows(8, 8), Blue);
    const std::string png = picture.EncodePng();
    // PNG has to return the exact pixels. JPEG loses a little even at quality 100, so its pixel
    // from the blue upper half is compared with tolerance.
    EXPECT_TRUE(std::ranges::equal(Texture::Decode(png)->Pixels(), picture.Pixels()));
    EXPECT_THAT(Texture::Decode(picture.EncodeJpeg(100))->Pixel(3, 14), LooksLike(Blue));

    const std::pair<std::string, std::string> broken[] = {{"cut.png", png.substr(0, png.size() / 2)},
                                                          {"empty.jpg", ""},
                                                          {"words.ttf", "no font at all"},
                                                          {"bare.sprite", R"({"type": "Sprite"})"}};
    // Whatever the reason for the failure, the message has to contain the file's name, or nobody
    // could tell which asset is broken.
    for (const auto& file : broken) {
        PutFile(file.first, file.second);
        EXPECT_THAT([&] { The<Assets>().Find(file.first); }, FailsWith(file.first));
    }
}

}  // namespace
