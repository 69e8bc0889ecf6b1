/*
 * Tests the scenery renderer and the effect scripts by comparing whole pictures and single pixels.
 * The Courtyard fixture builds a scene, stops its clock and captures it in `before`; a test then
 * merges textures, meshes or skins and expects the same picture from the merged scene. A test that
 * changes the look on purpose has to capture `before` again first. Many Scenery tests use a flat
 * camera with 100 pixels to a unit, so expected pixels follow from positions.
 */
#include "WidgetWorld.h"
#include "engine/animation/Animator.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scenery/Atlas.h"
#include "engine/scenery/DebugLines.h"
#include "engine/scenery/MeshRenderer.h"
#include "engine/ui/RawImage.h"
#include "support/ChildProcess.h"
#include "widgets/effects/Combiners.h"
#include "widgets/effects/FieldOfView.h"
#include "widgets/effects/MaterialDrivers.h"
#include "widgets/effects/Render3DModelInUIMgr.h"

namespace widgets {
namespace {

using namespace engine;
using namespace support;
using driver::Find;
using testing::ElementsAre;

constexpr Color32 Red(255, 0, 0), Green(0, 255, 0), Blue(0, 0, 255), Black(0, 0, 0);

std::shared_ptr<Texture> Checks(int side, int cell, Color32 even, Color32 odd) {
    const auto texture = std::make_shared<Texture>(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            texture->SetPixel(x, y, (x / cell + y / cell) % 2 ? odd : even);
    return texture;
}

// Counts the pixels whose red, green and blue differ by more than 24 in sum, leaving alpha out:
// differences of 8, 8 and 8 pass, 8, 8 and 9 count. Both pictures need the same size, since b is
// read at a's indices, and must not be empty, or the division is by zero.
double ShareThatDiffers(const Texture& a, const Texture& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.Pixels().size(); ++i) {
        const Color32 p = a.Pixels()[i], q = b.Pixels()[i];
        count += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
    }
    return count / static_cast<double>(a.Pixels().size());
}

class Courtyard : public WidgetWorld {
protected:
    Courtyard() {
        MountContent();
        The<Screen>().Resize(800, 600);
        The<Random>().Seed(1);
        PutMaterial("Grass", "Shader Forge/grass", *Checks(128, 16, {111, 192, 68}, {130, 205, 85}));
        PutMaterial("Brick", "Shader Forge/ToonWall", *Checks(64, 16, {240, 220, 190}, {225, 195, 160}));
        PutMaterial("Wood", "Shader Forge/ToonMain", *Checks(64, 32, {200, 140, 80}, {169, 110, 60}));
        PutMaterial("Gift", "Shader Forge/ToonMain", *Checks(96, 24, {240, 96, 77}, {255, 248, 234}));
        PutFile(
            "test/Box.json",
            R"({"name": "Thing", "components": {"MeshFilter": {"mesh": {"shape": "Cube"}}, "MeshRenderer": {"material": "test/Wood"}}})");
        PutFile("test/Limb.json", R"({"type": "Mesh", "restingBones": [[0, 0, 0], [0, 1, 0]],
            "vertices": [[-0.3, 0], [-0.3, 1], [0.3, 1], [0.3, 0]], "uv": [[0, 0], [0, 1], [1, 1], [1, 0]],
            "boneWeights": [[0, 1], [0, 1, 1, 3], [1, 1], [0, 1]], "triangles": [0, 1, 2, 0, 2, 3]})");
        Build(ReadFile(SourceFile("tests/widgets/Courtyard.json")));
        Run(1.5s);
        // With the clock stopped, moving things stand still, so a later capture differs through
        // the tested change and not through the passing of time.
        The<Time>().SetScale(0);
        before = The<Renderer>().Capture();
    }

    void PutMaterial(const std::string& name, const std::string& shader, const Texture& texture) {
        PutFile("test/" + name + "Skin.png", texture.EncodePng());
        PutFile("test/" + name + ".json",
                fmt::format(R"({{"type": "Material", "shader": "{}", "properties": {{"_MainTex": "test/{}Skin"}}}})",
                            shader, name));
    }

    void ExpectTheSamePicture() {
        // The frame lets components that were just added do their work. A share of 0.0005 of 800 x
        // 600 allows fewer than 240 changed pixels.
        Step();
        EXPECT_LT(ShareThatDiffers(*before, *The<Renderer>().Capture()), 0.0005);
    }

    static int DrawCalls() { return The<Renderer>().Record().DrawCalls(); }
    static Rect UvOf(std::string_view name) {
        Bounds bounds;
        for (const Vec2& uv : At<MeshFilter>(name).SharedMesh()->uv)
            bounds.Include(Vec3(uv, 0));
        return Rect::Between(bounds.min, bounds.max);
    }

    std::shared_ptr<Texture> before;
};

TEST_F(Courtyard, EachKindOfRendererShowsAndTheShadowFallsAwayFromTheLight) {
    driver::Screenshot("courtyard");
    for (const char* name : {"Stack", "Legs", "Chest", "Star", "Fountain"}) {
        // Moves one node to the layer that the camera leaves out. If the picture hardly changes,
        // that renderer was not showing in the first place.
        Find(name).SetLayer(9);
        Camera::Main()->cullingMask = ~(1 << 9);
        EXPECT_GT(ShareThatDiffers(*before, *The<Renderer>().Capture()), 0.001) << name;
        Find(name).SetLayer(0);
    }

    const auto greenAt = [](const Texture& picture, Vec3 world) {
        return driver::ColorAt(picture, Vec2(Camera::Main()->WorldToScreen(world))).g;
    };
    At<MeshRenderer>("Belly").castsShadows = false;
    const auto without = The<Renderer>().Capture();
    // The first point lies in the belly's shadow and is darker by more than 40; the second must
    // look the same with the shadow and without it.
    EXPECT_LT(greenAt(*before, {0.5f, 0.1f, -1.2f}), greenAt(*without, {0.5f, 0.1f, -1.2f}) - 40);
    EXPECT_EQ(greenAt(*before, {-0.9f, 0.1f, -1.8f}), greenAt(*without, {-0.9f, 0.1f, -1.8f}));
}

TEST_F(Courtyard, CombiningTexturesKeepsThePictureAndSparesWhatIsCommon) {
    At<MeshRenderer>("Parcel").Owner().SetActive(true);
    before = The<Renderer>().Capture();
    const auto wood = At<MeshRenderer>("Parcel").SharedMaterial();
    const int calls = DrawCalls();
    Find("Yard").Add<CombineTextures>();
    ExpectTheSamePicture();

    // Crate and Gift share one material but separate parts of its texture, while Crate and Stack
    // map to the same part. Parcel must keep both its material and its full coordinates.
    EXPECT_EQ(At<MeshRenderer>("Crate").SharedMaterial(), At<MeshRenderer>("Gift").SharedMaterial());
    EXPECT_EQ(UvOf("Crate"), UvOf("Stack"));
    EXPECT_FALSE(UvOf("Crate").Overlaps(UvOf("Gift")));
    EXPECT_EQ(At<MeshRenderer>("Parcel").SharedMaterial(), wood);
    EXPECT_EQ(UvOf("Parcel"), (Rect{0, 0, 1, 1}));
    EXPECT_EQ(DrawCalls(), calls - 1);
}

TEST_F(Courtyard, CombiningMeshesLeavesOneNodeAShader) {
    Node& yard = Find("Yard");
    // Textures are joined before meshes, so that renderers of one shader can share a material and
    // end up in one node. That node bears the shader's name.
    Find("Camera").Add<CombineMeshAndMaterials>()->Receive("CombineTransformTexture", "Yard");
    yard.Add<CombineMeshs>();
    ExpectTheSamePicture();

    std::vector<std::string> left;
    for (const Ref<MeshRenderer> renderer : yard.GetAllInChildren<MeshRenderer>())
        left.push_back(fmt::format("{} {}", renderer->Owner().Name(), renderer->Owner().Layer()));
    EXPECT_THAT(left, ElementsAre("Shader Forge/grass 4", "Shader Forge/ToonMain 0", "Shader Forge/ToonWall 0"));
}

TEST_F(Courtyard, AMeshWithoutNormalsStaysUnshadedAmongShadedOnes) {
    // The look without normals is captured before the merge. If the bush were given normals along
    // with its shaded neighbours, its colours would change.
    At<MeshFilter>("Bush").OwnMesh()->normals.clear();
    before = The<Renderer>().Capture();
    Find("Garden").Add<CombineMeshs>();
    ExpectTheSamePicture();
}

TEST_F(Courtyard, ToonSceneryIsMergedBelowEachChild) {
    Find("Yard").Add<tist>();
    ExpectTheSamePicture();
    // A line holds a child's name and three counts. The 3 for Stack agrees with its merged mesh,
    // which has the vertices of three cubes at 24 each.
    EXPECT_THAT(TakeLog(), ElementsAre("1", "Garden 0 0 2", "Stack 3 0 0", "Back 0 1 0"));
    EXPECT_EQ(Find("Garden").ChildCount(), 3);
    EXPECT_EQ(Find("Garden/Next").Layer(), 0);
    EXPECT_EQ(At<MeshFilter>("Stack/Next").SharedMesh()->vertices.size(), 3 * 24u);
}

TEST_F(Courtyard, AMergedFigureStillFollowsItsBones) {
    const Quat pose = Find("Neck").LocalRotation();
    Find("Neck").SetLocalEuler({0, 0, 50});
    const auto bent = The<Renderer>().Capture();
    ASSERT_GT(ShareThatDiffers(*before, *bent), 0.001);
    // The first comparison is with the unbent picture, so the pose is restored before the merge.
    // Bending the same bone afterwards must repeat the picture taken earlier, which fails if
    // merged vertices follow the wrong bones.
    Find("Neck").SetLocalRotation(pose);

    Find("Figure").Add<CombineSkinMeshRenderAndMaterials>();
    ExpectTheSamePicture();
    EXPECT_THAT(Find("Figure").GetAllInChildren<SkinnedMeshRenderer>(), testing::SizeIs(1));
    EXPECT_EQ(At<SkinnedMeshRenderer>("combineMesh").rootBone, &Find("root"));
    Find("Neck").SetLocalEuler({0, 0, 50});
    before = bent;
    ExpectTheSamePicture();
}

TEST_F(Courtyard, ARendererWithoutATextureIsLeftOutWithAWarning) {
    At<MeshRenderer>("Stack").OwnMaterial()->SetTexture("_MainTex", nullptr);
    before = The<Renderer>().Capture();
    Find("Yard").Add<CombineTextures>();
    ExpectTheSamePicture();
    EXPECT_THAT(TakeWarnings(), ElementsAre(testing::HasSubstr("_MainTex")));
}

using Scenery = WidgetWorld;

/// Looks at the origin, with a unit to 100 pixels.
constexpr const char* FlatCamera =
    R"({"name": "Camera", "position": [0, 0, -10], "components": {"Camera": {"orthographic": true, "orthographicSize": 6}}})";

// `material` is JSON and goes in as it is; `more` adds components and so has to start with a
// comma. The camera looks along z from -10, so a smaller z is nearer to it.
std::string Quad(std::string_view name, float z, std::string_view material, std::string_view more = "") {
    return fmt::format(R"({{"name": "{}", "position": [0, 0, {}], "components": {{
        "MeshFilter": {{"mesh": {{"shape": "Quad"}}}}, "MeshRenderer": {{"material": {}}} {}}}}})",
                       name, z, material, more);
}

Color32 MiddlePixel() {
    return The<Renderer>().Capture()->Pixel(270, 600);
}

TEST_F(Scenery, SolidsHideWhatIsBehindThemAndTheRestBlendsFromTheBack) {
    Build(FlatCamera);
    Build(Quad("Near", 0, R"({"properties": {"_Color": "#ff0000"}})"));
    Build(Quad("Far", 2, R"({"properties": {"_Color": "#00ff00"}})"));
    Build(Quad("Hidden", 1, R"({"shader": "Additive"})"));
    EXPECT_EQ(MiddlePixel(), Red);

    Build(Quad("Front", -2, R"({"properties": {"_Color": [0, 0, 1, 0.8]}})"));
    Build(Quad("Between", -1, R"({"properties": {"_Color": [0, 1, 0, 0.999]}})"));
    // From the back, green at 0.999 covers the red almost fully, then blue at 0.8 leaves 0.2 * 255
    // = 51 of the green and adds 0.8 * 255 = 204. With a sortingOrder of 1 the green is drawn last
    // and covers the blue, although it is farther away.
    EXPECT_EQ(MiddlePixel(), Color32(0, 51, 204));
    At<MeshRenderer>("Between").sortingOrder = 1;
    EXPECT_EQ(MiddlePixel(), Green);
}

TEST_F(Scenery, BrokenMeshesAreRefused) {
    // The three faults are one texture coordinate for a quad's four corners, a triangle that uses
    // index 1 where there is one vertex, and a weight on a bone that is not given.
    for (const std::string mesh :
         {R"({"shape": "Quad", "uv": [[0, 0]]})", R"({"vertices": [0], "triangles": [0, 0, 1]})",
          R"({"vertices": [0], "boneWeights": [[0, 1]]})"})
        EXPECT_THAT([&] { Build(R"({"name": "Thing", "components": {"MeshFilter": {"mesh": )" + mesh + "}}}"); },
                    FailsWith("mesh"))
            << mesh;
}

TEST_F(Scenery, TexturesTooLargeForTheAtlasAreScaledDown) {
    const std::vector textures{Checks(300, 150, Red, Green), Checks(128, 64, Blue, Black)};
    const Atlas atlas = Atlas::Pack(textures, 128, 10);
    const Rect first = atlas.parts[0], second = atlas.parts[1];
    // The padding is 10 texels, and half a texel less leaves room for rounding. Widened by that
    // much, the first part must still miss the second.
    EXPECT_FALSE((Rect{first.x, first.y, first.width + 9.5f / 128, first.height + 9.5f / 128}.Overlaps(second)));
    for (std::size_t i = 0; i < textures.size(); ++i)
        for (const Vec2& uv : {Vec2(0, 0), Vec2(0.8f, 0.2f), Vec2(1, 1)})
            EXPECT_EQ(Color32(atlas.texture->Sample(atlas.parts[i].Min() + atlas.parts[i].Size() * uv)),
                      Color32(textures[i]->Sample(uv)));
    EXPECT_EQ(Atlas::Pack(std::span(textures).last(1), 128, 10).parts[0], (Rect{0, 0, 1, 1}));
}

TEST_F(Scenery, AWallFadesWhileTheCameraIsNearAndTurnsBackHalfway) {
    const Ref<Node> camera = Build(FlatCamera);
    const Ref<Node> wall = Build(Quad("Wall", 0, R"({"shader": "Dissolve"})", R"(, "WallMatFade": {})"));
    const auto amount = [&] { return wall->Get<MeshRenderer>()->SharedMaterial()->GetFloat("_animation"); };
    const auto covered = [] {
        return ShareThatDiffers(*The<Renderer>().Capture(), Texture(540, 1200, Black)) * 540 * 1200;
    };
    Step();
    EXPECT_NEAR(covered(), 100 * 100, 0.5);

    // An amount of 1 is the whole wall and 0 none of it. A full change takes 0.7 s, so 0.35 s at a
    // distance of 5 fade it to 0.5.
    camera->SetPosition({0, 0, -5});
    Run(0.35s);
    EXPECT_NEAR(amount(), 0.5, 0.01);
    EXPECT_NEAR(covered(), 5000, 200);
    // Being 3 off in y and 4.1 in z makes a distance of 5.08, which is no longer near. The wall
    // returns from where it was: 0.5 + 0.3 / 0.7 = 0.93.
    camera->SetPosition({0, 3, -4.1f});
    Run(0.3s);
    EXPECT_NEAR(amount(), 0.93, 0.01);
    // Here y and z give a distance of 5 again. The 100 in x does not count, so the wall fades out.
    camera->SetPosition({100, 3, -4});
    Run(0.7s);
    EXPECT_EQ(amount(), 0);
    EXPECT_FALSE(wall->Get<WallMatFade>()->isShow);

    camera->SetPosition({0, 0, -10});
    Run(0.3s);
    // The 0.5 s after this add at most 0.71, so the amount reaches 1 only if switching the wall
    // off and on does not throw it back to 0.
    wall->SetActive(false);
    wall->SetActive(true);
    Run(0.5s);
    EXPECT_EQ(amount(), 1);
}

TEST_F(Scenery, CullingIsSpreadOverFramesAndEnds) {
    Build(FlatCamera);
    // Three renderers are checked in a frame, so 25 need nine frames and 30 need ten. An empty
    // field still takes one.
    for (const auto& [count, frames] : {std::pair(25, 9), {30, 10}, {0, 1}}) {
        const auto culler = Node::Create("Field")->Add<CheckInOrOutFieldView>();
        for (int i = 0; i < count; ++i) {
            const Ref<Node> quad = Build(Quad("Quad", 0, "null"), culler->Owner());
            // A quad is one unit wide: at 3.1 its left edge is at 2.6, inside the view, and at 3.3
            // it is at 2.8, outside. They all start in the wrong state, so every check shows in
            // the count.
            quad->SetPosition({i == 1 ? 3.1f : 3.3f, 0, 0});  // the view ends at 2.7
            quad->Get<MeshRenderer>()->SetEnabled(i != 1);
        }
        const auto renderers = culler->Owner().GetAllInChildren<MeshRenderer>();
        const auto enabled = [&] {
            return std::ranges::count_if(renderers, [](auto each) { return each->IsEnabled(); });
        };
        culler->SetCheck();
        Step(frames - 1);
        EXPECT_TRUE(culler->bIsCheck);
        // With 25 quads, 24 are checked after eight frames: the one in view is on, and so is the
        // one not yet checked, 1 + 25 - 24 = 2.
        EXPECT_EQ(enabled(), count == 0 ? 0 : 1 + count - 3 * (frames - 1));
        Step();
        EXPECT_FALSE(culler->bIsCheck);
        EXPECT_EQ(enabled(), count == 0 ? 0 : 1);
    }
}

TEST_F(Scenery, APlaneShowsWhatTheShadowCameraSees) {
    Build(FlatCamera);
    Build(R"({"name": "SceneRoot", "children": [{"name": "ShadowCamera", "position": [0, 0, -5],
        "components": {"Camera": {"background": "#0000ff"}}}]})");
    Build(Quad("Plane", 0, "{}", R"(, "ShadowScript": {"plane": "."})"));
    Step();
    EXPECT_EQ(MiddlePixel(), Blue);
    EXPECT_EQ(At<Camera>("ShadowCamera").target->Size(), Vec2(256));
}

TEST_F(Scenery, TheViewsOutlineShowsOnlyWithALineRenderer) {
    Build(FlatCamera);
    Build(R"({"name": "Lens", "components": {"Camera": {"enabled": false, "fieldOfView": 90},
        "CameraView": {"theCamera": ".", "upperDistance": 4, "lowerDistance": 2}}})");
    Step(2);
    // At distance 4 a view of 90 degrees reaches 4 up and down and 4 * 540 / 1200 = 1.8 to the
    // sides. The outlines at distances 4 and 2 have four edges each, hence eight lines.
    const auto corners = At<CameraView>("Lens").GetCorners(4);
    EXPECT_THAT(corners, ElementsAre(IsAt(-1.8, 4), IsAt(1.8, 4), IsAt(-1.8, -4), IsAt(1.8, -4)));
    EXPECT_EQ(The<DebugLines>().OfThisFrame().size(), 8u);
    EXPECT_EQ(The<Renderer>().Capture()->Pixel(270, 1000), Black);
    Find("Lens").Add<DebugLineRenderer>();
    // Pixel (270, 1000) is 4 units above the middle, on the upper edge of the outline at distance
    // 4. Pixel (360, 600) is 0.9 to the right, on the side of the one at distance 2.
    EXPECT_EQ(The<Renderer>().Capture()->Pixel(270, 1000), Color32(255, 255, 0));
    EXPECT_EQ(The<Renderer>().Capture()->Pixel(360, 600), Red);
}

TEST_F(Scenery, EachModelShowsInItsOwnImage) {
    MountContent();
    Build(
        R"({"name": "Thing", "position": [0, 0, -1], "components": {"Camera": {"cullingMask": 0, "background": "#00ff00"}, "Light": {}}})");
    Show(R"({"name": "A", "size": [256, 256], "position": [-130, 0], "components": {"RawImage": {}}},
            {"name": "B", "size": [256, 256], "position": [130, 0], "components": {"RawImage": {}}},
            {"name": "C", "size": [256, 256], "position": [0, -300], "components": {"RawImage": {}}})");
    Render3DModelInUIMgr& models = Render3DModelInUIMgr::Instance();
    const Ref<Node> card = Build(R"({"name": "Thing", "children": [)" +
                                 Quad("Card", 3, R"({"properties": {"_Color": "#ff0000"}})") + "]}");
    card->SetPosition({0, 100, 0});
    At<RawImage>("A").SetTexture(models.GetModelInUIInfo("Cook")->RenderTexture);
    At<RawImage>("B").SetTexture(models.GetModelInUIInfo("Helper")->RenderTexture);
    At<RawImage>("C").SetTexture(models.GetModelInUIInfo("Custom", card)->RenderTexture);
    models.GetModelInUIInfo("Helper")->TriggerAnim("Nod");
    Run(0.2s);

    const auto picture = driver::Screenshot("models-in-ui");
    // Both points lie 70 pixels below the middle of their image, A and B, so the same model gives
    // the same colour. Point (20, 600) is inside A but beside the model, where the green behind
    // the interface shows through.
    EXPECT_EQ(picture->Pixel(140, 530), picture->Pixel(400, 530));
    EXPECT_GT(picture->Pixel(140, 530).r, 200);
    EXPECT_EQ(picture->Pixel(20, 600), Green);
    EXPECT_EQ(driver::ColorAt(*picture, "C"), Red);
    EXPECT_EQ(At<Animator>("Helper/Actor2001/Chef").StateName(), "Nod");
    // Helper is the second model asked for and stands at 50. After Clear it is the first, so it
    // gets the place at 0.
    EXPECT_EQ(Find("Helper").Position().x, 50);

    const Ref<Node> holder = Find("Cook");
    models.Clear();
    Step();
    EXPECT_FALSE(holder);
    EXPECT_EQ(models.GetModelInUIInfo("Helper")->GO->Position().x, 0);
}

}  // namespace
}  // namespace widgets
