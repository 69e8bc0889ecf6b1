#include <thread>

#include "engine/core/Routines.h"
#include "engine/core/Threads.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "support/World.h"

namespace {

using namespace engine;
using namespace support;

/// Updates every frame, as a component does unless it says otherwise.
class Spinner : public Component {
public:
    void OnUpdate() override {}
};

/// Has something to do once, at a time that it knows.
class Alarm : public Component {
public:
    void OnUpdate() override {}
    double SecondsToNextUpdate() const override { return 5; }
};

struct State {
    const char* name;
    std::function<void(Node& stage)> arrange;
    double seconds;      ///< until the next frame is due
    bool framed = true;  ///< whether a frame comes between arranging and asking
};

class Idle : public World {
protected:
    Idle() {
        The<TypeRegistry>().Add<Spinner>();
        The<TypeRegistry>().Add<Alarm>();
    }
};

class TheNextFrame : public Idle, public testing::WithParamInterface<State> {};

Routine Wait(detail::Pause pause) {
    co_await pause;
}

Routine Wake(detail::Pause pause, bool* woke) {
    co_await pause;
    *woke = true;
}

Routine Await(Promise<int> promise) {
    co_await promise;
}

void Start(Node& owner, Routine routine) {
    The<Routines>().Start(std::move(routine), owner);
}

Node& HiddenChild(Node& stage) {
    Node& child = *Node::Create("hidden", stage);
    child.SetActive(false);
    return child;
}

const State States[] = {
    {"Nothing", [](Node&) {}, Never},
    {"ARoutineThatWaitsTwoSeconds", [](Node& stage) { Start(stage, Wait(Seconds(2))); }, 2},
    {"ARoutineThatWaitsTwoSecondsAtHalfSpeed",
     [](Node& stage) {
         The<Time>().SetScale(0.5f);
         Start(stage, Wait(Seconds(2)));
     },
     4},
    {"ARoutineThatWaitsTwoRealSecondsAtHalfSpeed",
     [](Node& stage) {
         The<Time>().SetScale(0.5f);
         Start(stage, Wait(RealSeconds(2)));
     },
     2},
    {"ARoutineThatWaitsInAStoppedGame",
     [](Node& stage) {
         The<Time>().SetScale(0);
         Start(stage, Wait(Seconds(2)));
     },
     Never},
    {"ARoutineThatWaitsAFrame", [](Node& stage) { Start(stage, Wait(NextFrame())); }, 0, false},
    {"ARoutineThatWaitsForTheFramesEnd", [](Node& stage) { Start(stage, Wait(EndOfFrame())); }, 0, false},
    {"ARoutineThatWaitsForAnAnswer", [](Node& stage) { Start(stage, Await(Promise<int>())); }, Never},
    {"ATweenThatShows", [](Node& stage) { Tween::Scale(stage, Vec3(2), 3); }, 0},
    {"ATweenOnAHiddenNodeUntilItsEnd", [](Node& stage) { Tween::Scale(HiddenChild(stage), Vec3(2), 3).Unscaled(); }, 3},
    {"ATweenOnAHiddenNodeThatNeverEnds",
     [](Node& stage) { Tween::Scale(HiddenChild(stage), Vec3(2), 3).SetLoops(Tween::Forever); }, Never},
    {"ADelayedCallInRealTime", [](Node& stage) { Tween::After(stage, 2, [] {}).Unscaled(); }, 2},
    {"ADelayedCallInTheGamesTimeAsLongAsAFrameMayBe", [](Node& stage) { Tween::After(stage, 2, [] {}); },
     Time::LongestDelta},
    {"APausedTween", [](Node& stage) { Tween::Scale(stage, Vec3(2), 3).Pause(); }, Never},
    {"AComponentThatUpdates", [](Node& stage) { stage.Add<Spinner>(); }, 0},
    {"AComponentThatUpdatesOnAHiddenNode", [](Node& stage) { HiddenChild(stage).Add<Spinner>(); }, Never},
    {"AComponentWithAnAlarm", [](Node& stage) { stage.Add<Alarm>(); }, 5},
    {"AHeldMouseButton",
     [](Node&) {
         The<Input>().PushMouseButton(MouseButton::Left, true, {10, 10});
     },
     0},
    {"AMouseThatMoved",
     [](Node&) {
         The<Input>().PushMouseMove({10, 10});
     },
     0, false},
    {"WorkPostedByAnotherThread", [](Node&) { std::jthread([] { PostToMainThread([] {}); }).join(); }, 0, false},
    {"AQuit", [](Node&) { Engine::Current().Quit(); }, 0, false},
};

TEST_P(TheNextFrame, IsDueWith) {
    Node& stage = *Node::Create("stage");
    Step();
    GetParam().arrange(stage);
    if (GetParam().framed)
        Step();
    const double seconds = world->SecondsToNextFrame();
    if (std::isinf(GetParam().seconds))
        EXPECT_EQ(seconds, Never);
    else
        EXPECT_NEAR(seconds, GetParam().seconds, 2 * FrameTime);
}

INSTANTIATE_TEST_SUITE_P(States, TheNextFrame, testing::ValuesIn(States),
                         [](const auto& state) { return std::string(state.param.name); });

TEST_F(Idle, TheNextFrameSettlesOnceTheLastChangeHasBeenSeen) {
    The<Input>().PushMouseMove({10, 10});
    Step(2);
    EXPECT_EQ(world->SecondsToNextFrame(), Never);

    Tween::Scale(*Node::Create("icon"), Vec3(2), 0.5f);
    Run(0.4s);
    EXPECT_EQ(world->SecondsToNextFrame(), 0);
    Run(0.2s);
    EXPECT_EQ(world->SecondsToNextFrame(), Never);
}

TEST_F(Idle, AWaitOnTheGamesClockEndsAfterASleepAsLongAsIt) {
    Node& stage = *Node::Create("stage");
    bool woke = false;
    Start(stage, Wake(Seconds(3), &woke));
    world->Step(3.01f);  // a stall: the game skips what it could not show
    EXPECT_FALSE(woke);
    EXPECT_FLOAT_EQ(The<Time>().Delta(), Time::LongestDelta);

    world->Step(3.01f, 3);  // a sleep with nothing due
    EXPECT_TRUE(woke);
    EXPECT_FLOAT_EQ(The<Time>().Delta(), Time::LongestDelta) << "a frame still takes no more than the longest";
    EXPECT_FLOAT_EQ(The<Time>().UnscaledDelta(), 3.01f);
}

}  // namespace
