#include <map>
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
    {"ATweenOnAShownNodeThatEndsWithAHiddenOne",
     [](Node& stage) { Tween::Scale(stage, Vec3(2), 3).Unscaled().SetTarget(HiddenChild(stage)); }, 0},
    {"ATweenOnAHiddenNodeThatEndsWithAShownOne",
     [](Node& stage) { Tween::Scale(HiddenChild(stage), Vec3(2), 3).Unscaled().SetTarget(stage); }, 3},
    {"ATweenOnAHiddenNodeThatNeverEnds",
     [](Node& stage) { Tween::Scale(HiddenChild(stage), Vec3(2), 3).SetLoops(Tween::Forever); }, Never},
    // A setter may write what shows, or what a script reads.
    {"ANumberOnAHiddenNode", [](Node& stage) { Tween::Number(HiddenChild(stage), 0, 1, 3, [](float) {}).Unscaled(); },
     0},
    {"ANumberOnAHiddenNodeThatNeverEnds",
     [](Node& stage) { Tween::Number(HiddenChild(stage), 0, 1, 3, [](float) {}).SetLoops(Tween::Forever); }, 0},
    {"ANumberThatOnlyChangesAHiddenNode",
     [](Node& stage) { Tween::Number(stage, 0, 1, 3, [](float) {}).OnlyChanges(HiddenChild(stage)).Unscaled(); }, 3},
    {"ANumberThatOnlyChangesAHiddenNodeForever",
     [](Node& stage) {
         Tween::Number(stage, 0, 1, 3, [](float) {}).OnlyChanges(HiddenChild(stage)).SetLoops(Tween::Forever);
     },
     Never},
    {"ANumberOnAHiddenNodeThatOnlyChangesAShownOne",
     [](Node& stage) { Tween::Number(HiddenChild(stage), 0, 1, 3, [](float) {}).OnlyChanges(stage).Unscaled(); }, 0},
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
    EXPECT_NEAR(The<Time>().Delta(), 0.01f, 1e-5f) << "the frame after it takes its own share";
    EXPECT_NEAR(The<Time>().UnscaledDelta(), 0.01f, 1e-5f);
}

// The sleep passes before what woke the game: a tween that the player's tap or another thread starts takes a frame's
// time as its first step, not the seconds slept.
TEST_F(Idle, WhatStartsAfterASleepStartsFromItsBeginning) {
    Node& stage = *Node::Create("stage");
    Node& icon = *Node::Create("icon", &stage);
    bool woke = false;
    Start(stage, Wake(Seconds(2), &woke));
    Run(0.1s);
    std::vector<float> firstSteps;
    const auto startTween = [&] {
        Tween::Scale(icon, Vec3(2), 1)
            .SetEase(Ease::Linear)
            .Unscaled();  // on the unscaled clock, which knows no longest frame
        Tween::Number(stage, 0, 1, 1, [&](float value) { firstSteps.push_back(value); }).SetEase(Ease::Linear);
    };
    PostToMainThread(startTween);
    world->Step(2.0f + 1 / 60.0f, 2.0f);
    EXPECT_TRUE(woke) << "what waited for the sleep ends on time";
    EXPECT_NEAR(icon.LocalScale().x, 1 + 1 / 60.0f, 1e-3f);
    ASSERT_FALSE(firstSteps.empty());
    EXPECT_NEAR(firstSteps.back(), 1 / 60.0f, 1e-3f);
}

/// Rings once, when its time has come, and starts an animation then.
class Timer : public Component {
public:
    void OnUpdate() override {
        if (The<Time>().Now() + 1e-4 < at || std::exchange(rang, true))  // the clock sums floats
            return;
        Tween::Number(Owner(), 0, 1, 1, [this](float value) { values.push_back(value); }).SetEase(Ease::Linear);
        Tween::After(Owner(), 0.5f, [this] { calledAt = The<Time>().Now(); });
    }
    double SecondsToNextUpdate() const override { return rang ? Never : std::max(at - The<Time>().Now(), 0.0); }

    double at = 0;
    bool rang = false;
    std::vector<float> values;
    double calledAt = 0;
};

// What a frame that passes a sleep sets going, such as the dialog at the end of a countdown, begins once the sleep is
// over: none of the time slept goes to it.
TEST_F(Idle, WhatASleepsEndStartsBeginsAfterIt) {
    The<TypeRegistry>().Add<Timer>();
    Timer& timer = *Node::Create("stage")->Add<Timer>();
    timer.at = The<Time>().Now() + 0.3;
    RunAsleep(0.2s);
    ASSERT_TRUE(timer.values.empty());
    RunAsleep(0.4s);
    ASSERT_TRUE(timer.rang);
    ASSERT_FALSE(timer.values.empty());
    EXPECT_LE(timer.values.front(), FrameTime + 1e-3f) << "the number starts at its beginning";
    RunAsleep(0.5s);
    EXPECT_NEAR(timer.calledAt - timer.at, 0.5, 2 * FrameTime) << "the delayed call waits its full time";
}

// What a setter writes is its own affair: a text or an alpha elsewhere animates in every frame, from its beginning.
TEST_F(Idle, ASetterOnAHiddenNodeIsCalledEveryFrame) {
    Node& stage = *Node::Create("stage");
    std::vector<float> values;
    Tween::Number(HiddenChild(stage), 0, 1, 1, [&](float value) { values.push_back(value); }).SetEase(Ease::Linear);
    RunAsleep(1.2s);
    ASSERT_GE(values.size(), 59u);
    EXPECT_LE(values.size(), 61u);
    EXPECT_NEAR(values.front(), FrameTime, 1e-3f);
    EXPECT_EQ(values.back(), 1);
}

/// Starts a wait of each kind, and a number's animation, when the game is paused or loses its focus.
class Starter : public Component {
public:
    void OnApplicationPause(bool paused) override {
        if (paused)
            StartAll();
    }
    void OnApplicationFocus(bool focused) override {
        if (!focused)
            StartAll();
    }

    std::map<std::string, double> ended;  ///< when each ended, on the unscaled clock
    std::vector<float> numbers;

private:
    void StartAll() {
        const double start = The<Time>().UnscaledNow();
        const auto end = [this, start](const char* name) {
            return [this, start, name] { ended[name] = The<Time>().UnscaledNow() - start; };
        };
        The<Routines>().Start(Then(RealSeconds(0.5f), end("real wait")), *this);
        The<Routines>().Start(Then(Seconds(0.5f), end("wait")), *this);
        Tween::After(Owner(), 0.5f, end("delayed call"));
        Tween::Number(Owner(), 0, 1, 1, [this](float value) { numbers.push_back(value); })
            .SetEase(Ease::Linear)
            .OnComplete(end("number"));
    }

    static Routine Then(detail::Pause pause, std::function<void()> call) {
        co_await pause;
        call();
    }
};

class WhatTheDesktopStarts : public Idle, public testing::WithParamInterface<bool> {};

// A pause or a lost focus that ends a sleep starts its waits and animations after the sleep has passed.
TEST_P(WhatTheDesktopStarts, AfterASleepTakesItsFullTime) {
    const bool pausing = GetParam();
    The<TypeRegistry>().Add<Starter>();
    Starter& starter = *Node::Create("stage")->Add<Starter>();
    Step(2);
    world->Step(1.5f + FrameTime, 1.5f, [&] { pausing ? world->SetPaused(true) : world->SetFocused(false); });
    EXPECT_TRUE(starter.ended.empty());
    ASSERT_FALSE(starter.numbers.empty());
    EXPECT_NEAR(starter.numbers.front(), FrameTime, 1e-3f) << "the number starts at its beginning";
    Run(1.1s);
    for (const char* name : {"real wait", "wait", "delayed call"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(starter.ended.contains(name));
        EXPECT_NEAR(starter.ended[name], 0.5, 2 * FrameTime);
    }
    EXPECT_NEAR(starter.ended["number"], 1, 2 * FrameTime);
}

INSTANTIATE_TEST_SUITE_P(, WhatTheDesktopStarts, testing::Bool(),
                         [](const auto& pausing) { return pausing.param ? "Pausing" : "Unfocusing"; });

}  // namespace
