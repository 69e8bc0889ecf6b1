/*
 * Times a mini-game while it is being played. After loading the game's template, it registers a
 * handler in the Present phase that records the frame, starts the level and plays the finger;
 * bench::MeasureFrames then drives it all by stepping. The template's name is the one thing in
 * which the three benchmarks differ.
 */
#include "Bench.h"
#include "app/Modules.h"
#include "engine/assets/Assets.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "minigames/MiniGame.h"
#include "minigames/a11/UIA11GridCell.h"
#include "minigames/a12/A12UICell.h"

namespace {

using namespace engine;
using namespace minigames;

/// The largest shipped level, recorded for drawing in every frame and begun anew whenever it is lost. In the games
/// that have cells, a finger keeps sliding one to and fro.
void MiniGameInPlay(benchmark::State& state, const std::string& name) {
    Engine world;
    app::RegisterModules();
    bench::MountContent();
    const Ref<Node> canvas = Node::CreateRect("Canvas");
    canvas->Add<Canvas>();
    canvas->Add<CanvasScaler>();
    const Ref<Node> view = The<Assets>().Load<Template>("templates/minigames/" + name)->Create(canvas);
    MiniGame& game = *view->Get<MiniGame>();

    Ref<Component> cell;
    Vec2 grip;
    // Captures the locals by reference, which holds because the frames are stepped before this
    // function returns.
    world.At(Phase::Present).Add(nullptr, [&] {
        The<Renderer>().Record();
        if (game.IsEnded() || The<Time>().Frame() == 1) {
            // Lifts the finger before Init, so that no drag carries over into the new level.
            The<Input>().PushTouch(0, TouchPhase::Ended, grip);
            game.Init(2, nullptr, nullptr, nullptr);
            // Looked up anew after each Init, so that the finger grips a cell of the level now in
            // play.
            cell = name == "UIA11" ? Ref<Component>(view->GetInChildren<UIA11GridCell>())
                                   : Ref<Component>(view->GetInChildren<A12UICell>());
            if (cell)
                The<Input>().PushTouch(0, TouchPhase::Began, grip = cell->Owner().WorldCenter());
        } else if (cell) {
            // The swing runs from 0.5 to 2.5, so the finger stays between (15, -10) and (75, -50)
            // from its grip and never returns to it.
            const float swing = 1.5f + std::sin(static_cast<float>(The<Time>().Now()) * 6);
            The<Input>().PushTouch(0, TouchPhase::Moved, grip + Vec2(30, -20) * swing);
        }
    });
    bench::MeasureFrames(state);
    state.SetLabel("target: 250 us");
}
BENCHMARK_CAPTURE(MiniGameInPlay, FoodServing, "UIA10");
BENCHMARK_CAPTURE(MiniGameInPlay, MakeTen, "UIA11");
BENCHMARK_CAPTURE(MiniGameInPlay, SlidingMerge, "UIA12");

}  // namespace
