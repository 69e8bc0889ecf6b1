/*
 * Times engine frames while a thousand or ten thousand tweens move nodes at once.
 */
#include "Bench.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace {

using namespace engine;

// The tweens loop forever, so the number running stays the same however many frames are measured.
void RunningTweens(benchmark::State& state) {
    const Engine world;
    for (int i = 0; i < state.range(0); ++i)
        Tween::MoveAnchored(*Node::CreateRect("Mover"), {100, 50}, 1).SetLoops(Tween::Forever, LoopMode::Yoyo);
    bench::MeasureFrames(state);
    state.SetLabel("target: 500 us for 10,000, linear, no allocations");
}
BENCHMARK(RunningTweens)->Arg(1'000)->Arg(10'000);

}  // namespace
