#include "Bench.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectClip.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "widgets/ui/TextEffects.h"
#include "widgets/ui/UILoopScrollView.h"

namespace {

using namespace engine;

Node& NewScreen() {
    return Node::CreateRect("Screen")->Add<Canvas>()->Owner();
}

void ScrollingList(benchmark::State& state) {
    Engine world;
    const Ref<Node> view = Node::CreateRect("View", NewScreen());
    view->SetSize({500, 1000});
    view->Add<RectClip>();
    const Ref<Node> content = view->Add<ScrollView>()->content = Node::CreateRect("Content", view);
    Node::CreateRect("Cell", content)->Add<Text>();
    const auto list = view->Add<widgets::UILoopScrollView>();
    list->m_Direction = widgets::Scroll_Direction::Vertical;
    list->Init([](Node& cell, int number) { cell.Get<Text>()->SetText(std::to_string(number)); });
    list->ShowList(10'000);
    world.At(Phase::Input).Add(nullptr, [content] {
        content->SetAnchoredPosition({0, std::fmod(content->AnchoredPosition().y + 37, 990'000.0f)});
    });
    bench::MeasureFrames(state);
    state.counters["nodes"] = content->ChildCount();
    state.SetLabel("target: 200 us for 10,000 cells, nodes only for those in view");
}
BENCHMARK(ScrollingList);

void RebuildingOutlinedText(benchmark::State& state) {
    Engine world;
    const Ref<Text> text = Node::CreateRect("Text", NewScreen())->Add<Text>();
    text->SetText("描边的文字 An outlined text");
    text->Owner().Add<widgets::GraphicOutline>();
    world.At(Phase::Input).Add(nullptr, [text] { text->SetVerticesDirty(); });
    bench::MeasureFrames(state);
    state.SetLabel("target: no allocations");
}
BENCHMARK(RebuildingOutlinedText);

void RestingLayouts(benchmark::State& state) {
    const Engine world;
    Node& screen = NewScreen();
    screen.Add<VerticalLayout>();
    for (int row = 0; row < 20; ++row) {
        Node& line = Node::CreateRect("Row", screen)->Add<HorizontalLayout>()->Owner();
        for (int column = 0; column < 10; ++column)
            Node::CreateRect("Cell", line)->Add<Image>();
    }
    bench::MeasureFrames(state);
    state.counters["rebuilds"] = static_cast<double>(The<Layouts>().RebuildCount());
    state.SetLabel("target: one rebuild in all, no allocations");
}
BENCHMARK(RestingLayouts);

}  // namespace
