/*
 * Measures what UI widgets cost per frame: a long list being scrolled, outlined text rebuilt every
 * frame, nested layouts at rest, and rich text fed awkward markup. Each benchmark makes its Engine
 * first and then hangs its nodes under a fresh canvas. Three of them leave the stepping to
 * bench::MeasureFrames, with work for each frame hooked in at Phase::Input; the rich text one
 * steps the world itself, because it times three texts separately within an iteration.
 */
#include <chrono>

#include "Bench.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectClip.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "widgets/ui/RichText.h"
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
    // The callback given to Init fetches a Text from the cell it is handed, so this cell must
    // carry one.
    Node::CreateRect("Cell", content)->Add<Text>();
    const auto list = view->Add<widgets::UILoopScrollView>();
    list->m_Direction = widgets::Scroll_Direction::Vertical;
    list->Init([](Node& cell, int number) { cell.Get<Text>()->SetText(std::to_string(number)); });
    list->ShowList(10'000);
    world.At(Phase::Input).Add(nullptr, [content] {
        // Scrolls by 37 a frame and wraps before the offset reaches 990,000: from 989,990 the next
        // offset is 27, a jump back to the top.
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
    // The words never change, so the text is marked dirty by hand to have it rebuilt in each
    // frame.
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
    // The total is read once, with no earlier count taken off, so the first layout is in it.
    state.counters["rebuilds"] = static_cast<double>(The<Layouts>().RebuildCount());
    state.SetLabel("target: one rebuild in all, no allocations");
}
BENCHMARK(RestingLayouts);

/// Markup that the rich text leaves unclosed, or cannot read, against plain text of the same length: letters alone, and
/// prose, whose blanks the rich text turns into transparent dots. The arguments are the kind of markup and the
/// kilobytes of text.
void RichTextMarkup(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr std::string_view Pieces[] = {"<a=x><uline>",
                                           "<#1^1^1<a=<uline=color=<color=<size=", "<color=red><b><size=9>",
                                           "<quad name=<a=x size=1 width=1 /", "<a=x>y<a=y></a"};
    const auto length = static_cast<std::size_t>(state.range(1)) * 1024;
    const auto repeat = [length](std::string_view piece) {
        std::string text;
        while (text.size() < length)
            text += piece;
        // The last copy may be cut inside a tag: 1,024 bytes of the 12-byte first piece end in
        // "<a=x".
        text.resize(length);
        return text;
    };
    const std::string markup = repeat(Pieces[state.range(0)]);
    const std::string letters(length, 'x');
    const std::string prose = repeat("Plain text, as a story tells it. ");

    Engine world;
    const Ref<widgets::RichText> text = Node::CreateRect("Text", NewScreen())->Add<widgets::RichText>();
    text->Owner().SetSize({500, 1000});
    const auto time = [&](const std::string& words, std::vector<double>& times) {
        const Clock::time_point start = Clock::now();
        text->SetText(words);
        world.Step(bench::FrameTime);
        benchmark::DoNotOptimize(text->PreferredHeight());
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // Emptying the text and stepping once more come after the clock is read, so they stay out
        // of the figure and the next text starts from an empty one.
        text->SetText("");
        world.Step(bench::FrameTime);
    };
    std::vector<double> letterTimes;
    std::vector<double> proseTimes;
    std::vector<double> markupTimes;
    for (auto _ : state) {
        time(letters, letterTimes);
        time(prose, proseTimes);
        time(markup, markupTimes);
    }
    const auto median = [](std::vector<double>& times) {
        std::ranges::sort(times);
        // Sorts in place and needs at least one time; of three it takes the second.
        return times[times.size() / 2];
    };
    const double markupMs = median(markupTimes);
    state.counters["markup_ms"] = markupMs;
    state.counters["letters_ms"] = median(letterTimes);
    state.counters["prose_ms"] = median(proseTimes);
    // The faster plain text is the yardstick: 6 ms of markup against 3 ms and 2 ms gives 3.
    state.counters["ratio"] = markupMs / std::min(median(letterTimes), median(proseTimes));
    state.SetLabel("target: a ratio of 3 at most to the faster plain text, up to 100 KB");
}
// The first list indexes Pieces, so both must change together.
BENCHMARK(RichTextMarkup)->ArgsProduct({{0, 1, 2, 3, 4}, {1, 4, 24, 100}})->Iterations(3)->Repetitions(1);

}  // namespace
