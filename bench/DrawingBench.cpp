/*
 * Measures what the UI costs on the CPU when nothing changes, when images move and when text is
 * rebuilt. Stage owns the engine, a canvas and a handler in the Present phase that records each
 * frame and keeps its draw calls. A benchmark fills the stage, adds a handler in the Tweens phase
 * if something is to change in every frame, and calls Stage::Measure. That reports the differences
 * of running counters beside the times.
 */
#include "Bench.h"
#include "engine/core/Strings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Canvases.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectClip.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

/// A canvas whose frames are recorded as for a window, but never rasterised.
struct Stage {
    Stage() {
        root->Add<Canvas>();
        root->Add<CanvasScaler>();
        // The handler keeps a pointer to this stage, so a Stage must not be copied or moved.
        world.At(Phase::Present).Add(nullptr, [this] { drawCalls = The<Renderer>().Record().DrawCalls(); });
    }

    std::vector<Node*> AddImages(std::int64_t count) const {
        // Both sprites are halves of one atlas, so neighbouring images differ in the part they
        // show but not in their texture.
        const auto atlas = std::make_shared<Texture>(64, 32);
        const std::shared_ptr<Sprite> sprites[] = {Sprite::Create(atlas, {0, 0, 32, 32}),
                                                   Sprite::Create(atlas, {32, 0, 32, 32})};
        std::vector<Node*> nodes;
        for (std::int64_t i = 0; i < count; ++i) {
            nodes.push_back(Node::CreateRect("Image", root).Get());
            nodes.back()->Add<Image>()->SetSprite(sprites[i % 2]);
        }
        return nodes;
    }

    void Measure(benchmark::State& state) {
        // Builds the new meshes before the counter is read, so that they don't count as rebuilds.
        world.Step(bench::FrameTime);
        const std::int64_t before = The<Canvases>().RebuildCount();
        bench::MeasureFrames(state);
        const auto rebuilt = static_cast<double>(The<Canvases>().RebuildCount() - before);
        // The five settling frames of MeasureFrames fall within the difference: one mesh rebuilt
        // in every frame gives 105 over 100 timed frames, shown as 1.05.
        state.counters["meshes"] = benchmark::Counter(rebuilt, benchmark::Counter::kAvgIterations);
        state.counters["draw calls"] = drawCalls;
    }

    // Declared first because members are constructed in this order, and root's node needs a
    // running engine. It is also destroyed last.
    Engine world;
    Ref<Node> root = Node::CreateRect("Canvas");
    int drawCalls = 0;
};

void UnchangedScreen(benchmark::State& state) {
    Stage stage;
    stage.AddImages(300);
    for (int i = 0; i < 50; ++i)
        Node::CreateRect("Text", stage.root)->Add<Text>()->SetText("订单 Order");
    // A faded, clipped list of rows laid out in both directions, as on most screens.
    const Ref<Node> list = Node::CreateRect("List", stage.root);
    list->SetSize({400, 300});
    list->Add<RectClip>();
    list->Add<CanvasGroup>()->SetAlpha(0.8f);
    list->Add<VerticalLayout>();
    for (int i = 0; i < 40; ++i) {
        const Ref<Node> row = Node::CreateRect("Row", list);
        row->Add<HorizontalLayout>();
        Node::CreateRect("Text", row)->Add<Text>()->SetText("<color=red>订单</color> <b>Order</b>");
        Node::CreateRect("Image", row)->Add<Image>();
    }
    // The first layout of the list happens here, ahead of the count below.
    stage.world.Step(bench::FrameTime);
    const std::int64_t layouts = The<Layouts>().RebuildCount();
    stage.Measure(state);
    // A plain total, not an average, so that a single layout in thousands of frames still shows.
    state.counters["layouts"] = static_cast<double>(The<Layouts>().RebuildCount() - layouts);
    state.SetLabel("target: no meshes, no layouts, no allocations");
}
BENCHMARK(UnchangedScreen);

void MovingImages(benchmark::State& state) {
    Stage stage;
    // The capture adds the images once, when the handler is registered; the handler then owns the
    // list of pointers.
    stage.world.At(Phase::Tweens).Add(nullptr, [nodes = stage.AddImages(state.range(0))] {
        // Every image moves in every frame without drifting: one at (0, 0) goes to (1, 1) and
        // back.
        for (Node* node : nodes)
            node->SetAnchoredPosition(Vec2(1) - node->AnchoredPosition());
    });
    stage.Measure(state);
    state.SetLabel("target: 10000 in 2 ms and 3 draw calls, linear, no meshes");
}
BENCHMARK(MovingImages)->Arg(1000)->Arg(10000);

void RebuildingText(benchmark::State& state) {
    // UTF-32, so that the cut below counts characters; in UTF-8 it would count bytes and could
    // split a Chinese character.
    std::u32string words;
    while (words.size() < 1000)
        words += U"把两个相同的物品拖到一起。Drag two equal items together. ";
    Stage stage;
    const Ref<Text> text = Node::CreateRect("Text", stage.root)->Add<Text>();
    text->Owner().SetSize({1000, 2000});
    text->SetText(ToUtf8(words.substr(0, 1000)));
    // Asks for new vertices in each frame while the text stays the same, so every frame does equal
    // work.
    stage.world.At(Phase::Tweens).Add(nullptr, [text] { text->SetVerticesDirty(); });
    stage.Measure(state);
    state.SetLabel("target: 1000 characters in 300 us");
}
BENCHMARK(RebuildingText);

}  // namespace
