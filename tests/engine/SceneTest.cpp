/*
 * Runs a whole engine world step by step and checks hook order, destruction, scene loading,
 * rectangles, events and routines. Probes write their hooks into one shared Script, which a test
 * empties with Take and can use, through act, to throw or to change the scene from inside a hook.
 * Frames pass when a test calls Step, Run or RunUntil, so an expectation placed before such a call
 * sees immediate effects alone. The routine tests turn waits into frame numbers and compare those
 * exactly.
 */
#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/core/Routines.h"
#include "engine/core/Threads.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "support/World.h"

namespace {

using namespace engine;
using namespace support;
using testing::ElementsAre;
using testing::HasSubstr;
using Trace = std::vector<std::string>;

/// Writes down every hook, and lets a test act inside one.
class Probe : public Component {
public:
    void OnWake() override { Note("wake"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationQuit() override { Note("quit"); }

    struct Script {
        Trace trace;
        std::function<void(Probe&, std::string_view hook)> act;
    };

private:
    void OnLateUpdate() override { Note("late"); }

    // Records before acting, so the entry stays even if act throws. Since act may destroy this
    // very probe, nothing here may touch the probe after that call.
    void Note(std::string_view hook) {
        The<Script>().trace.push_back(fmt::format("{} {}", Owner().Name(), hook));
        if (The<Script>().act)
            The<Script>().act(*this, hook);
    }
};

class Scenes : public World {
protected:
    Scenes() { The<TypeRegistry>().Add<Probe>(); }
    // Leaves an empty trace behind, so each expectation covers just the hooks since the previous
    // Take.
    static Trace Take() { return std::exchange(The<Probe::Script>().trace, {}); }
};

constexpr const char* Pair =
    R"({"name": "a", "components": {"Probe": {}}, "children": [{"name": "b", "components": {"Probe": {}}}]})";

TEST_F(Scenes, HooksComeInOrder) {
    const Ref<Node> a = Build(Pair);
    // Both nodes wake before either is enabled, and a parent comes before its child.
    EXPECT_THAT(Take(), ElementsAre("a wake", "b wake", "a enable", "b enable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("a start", "b start", "a update", "b update", "a late", "b late"));

    // SetActive works at once, so "b disable" precedes the step's updates. Destroy waits for the
    // end of the step: a is still valid after the call and gets one more update and late update.
    // As b is already disabled, it gets "destroy" without a second "disable".
    a->Find("b")->SetActive(false);
    Destroy(a);
    EXPECT_TRUE(a);
    Step();
    EXPECT_THAT(Take(), ElementsAre("b disable", "a update", "a late", "a disable", "a destroy", "b destroy"));
    EXPECT_FALSE(a);
    EXPECT_THAT([&] { a->Name(); }, FailsWith("Node is missing or has been destroyed"));
}

TEST_F(Scenes, AComponentWakesOnFirstActivationOnly) {
    const Ref<Node> node = Node::Create("n");
    node->SetActive(false);
    node->Add<Probe>()->SetEnabled(false);
    // This probe never woke, so its destruction leaves no "destroy" entry either.
    DestroyNow(node->Add<Probe>());
    EXPECT_THAT(Take(), ElementsAre());
    node->SetActive(true);
    node->SetActive(false);
    node->SetActive(true);
    Step();
    // The remaining probe wakes although it is disabled, but it is neither enabled, started nor
    // updated, and the second activation does not wake it again.
    EXPECT_THAT(Take(), ElementsAre("n wake"));
}

TEST_F(Scenes, AnExceptionEndsOnlyItsHook) {
    Build(Pair);
    The<Probe::Script>().act = [](Probe& probe, std::string_view hook) {
        if (hook == "start" && probe.Owner().Name() == "a")
            throw Error("broken");
    };
    std::string trace;
    The<Logger>().onEntry.Add(nullptr, [&](const LogEntry& entry) { trace += entry.stackTrace; });
    Step();
    // The throw in a's start stops neither b's start nor a's own update in the same step.
    EXPECT_THAT(Take(), testing::IsSupersetOf({"b start", "a update"}));
    EXPECT_THAT(TakeErrors(), ElementsAre("broken"));
    // Named from the program's own symbols, which it does not export.
    EXPECT_THAT(trace, HasSubstr("engine::Engine::Step("));
    EXPECT_THAT(trace, HasSubstr("AnExceptionEndsOnlyItsHook_Test::TestBody()"));
}

TEST_F(Scenes, LoadingReplacesAllButKeptNodes) {
    PutFile("scenes/Next.json", fmt::format(R"({{"name": "Next", "children": [{}]}})", Pair));
    const Ref<Node> old = Node::Create("old");
    const Ref<Node> kept = Node::Create("kept");
    kept->KeepAcrossScenes();
    The<Scene>().Load("Next");
    // Load only schedules the change; the old nodes go during the next Step. A missing scene, by
    // contrast, throws from Load itself.
    EXPECT_TRUE(old);
    Step();
    EXPECT_FALSE(old);
    EXPECT_TRUE(kept);
    // The path starts at "a", so the file's top node "Next" is no part of it.
    EXPECT_EQ(The<Scene>().Find("a/b")->Path(), "a/b");
    EXPECT_THAT([] { The<Scene>().Load("Missing"); }, FailsWith("scenes/Missing.json"));
}

TEST_F(Scenes, AnyHookMayChangeAnything) {
    // The fixed seed repeats the same sequence of random numbers on each run.
    Random random(7);
    std::unordered_map<ObjectId, std::string> lastHook;
    int budget = 5000;
    // The list starts with null, so it is never empty and "no node" can be picked. The index is
    // used unchecked, which relies on Range leaving out its upper bound.
    const auto pick = [&]() -> Ref<Node> {
        std::vector<Node*> nodes{nullptr};
        The<Scene>().Visit(Search::All, [&](Node& node) { nodes.push_back(&node); });
        return nodes[random.Range(0, static_cast<int>(nodes.size()))];
    };
    The<Probe::Script>().act = [&](Probe& probe, std::string_view hook) {
        // The new hook is stored before anything is changed below, because a change can run
        // further hooks on this same probe, and those must find the right predecessor.
        const std::string before = std::exchange(lastHook[probe.Id()], std::string(hook));
        const bool enabled = before == "enable" || before == "start" || before == "update" || before == "late";
        EXPECT_NE(before, "destroy");
        EXPECT_EQ(before.empty(), hook == "wake");
        // Wake, enable and destroy must find the probe not enabled, the other hooks must find it
        // enabled. So "update" then "destroy" fails: a "disable" has to come between.
        EXPECT_EQ(enabled, hook != "wake" && hook != "enable" && hook != "destroy") << before << " then " << hook;

        const Ref<Node> node = pick();
        const Ref<Node> other = pick();
        // Numbers from 7 up do nothing, which keeps most hooks quiet. Once the budget is used up
        // the choice is -1, so later hooks are recorded but change nothing.
        switch (node && --budget > 0 ? random.Range(0, 24) : -1) {
            case 0: DestroyNow(node); break;
            case 1: Destroy(node); break;
            case 2: DestroyNow(node->Get<Probe>()); break;
            case 3: node->SetActive(!node->IsActiveSelf()); break;
            case 4: probe.SetEnabled(!probe.IsEnabled()); break;
            case 5: node->Add<Probe>(); break;
            // Moving a node below its own descendant throws, so such picks are skipped. A null
            // other passes and makes the node a root.
            case 6:
                if (!other || !other->IsWithin(*node))
                    node->SetParent(other);
                break;
            default: break;
        }
    };
    const std::size_t before = Object::LivingCount();
    while (budget > 0) {
        Build(Pair);
        Build(Pair, pick());
        Step();
    }
    // The budget is spent by now, so hooks cannot add new roots and the loop ends.
    while (The<Scene>().RootCount() > 0)
        DestroyNow(The<Scene>().RootAt(0));
    Step();
    The<Assets>().ReleaseUnused();
    EXPECT_EQ(Object::LivingCount(), before);
    for (const auto& [id, hook] : lastHook)
        EXPECT_EQ(hook, "destroy");
}

TEST_F(Scenes, RectanglesFollowTheirParent) {
    const Ref<Node> parent = Build(R"({"name": "p", "size": [200, 100], "pivot": [0, 0], "scale": 2, "children": [
        {"name": "fill", "anchors": "stretch", "margins": [10, 20, 30, 0]},
        {"name": "corner", "anchors": "top-right", "position": [-5, -5], "size": 10}]})");
    const Ref<Node> fill = parent->Find("fill");
    // Width is 200 - 10 - 30 = 160 and height 100 - 20 - 0 = 80. The parent's scale of 2 shows in
    // the world corner alone: the left margin 10 lands at 20.
    EXPECT_EQ(fill->Size(), Vec2(160, 80));
    EXPECT_EQ(fill->WorldCorners()[0], Vec3(20, 0, 0));
    parent->SetSize({400, 100});
    EXPECT_EQ(fill->Size(), Vec2(360, 80));
    // The anchor is the parent's top right: (400 - 5) * 2 = 790 and (100 - 5) * 2 = 190.
    EXPECT_EQ(parent->Find("corner")->Position(), Vec3(790, 190, 0));

    const auto corners = fill->WorldCorners();
    fill->SetParent(nullptr, true);
    EXPECT_EQ(fill->WorldCorners(), corners);
    EXPECT_THAT([&] { parent->SetParent(parent->Find("corner")); }, FailsWith("own descendant"));
}

TEST_F(Scenes, EulerAnglesSurviveARotation) {
    EXPECT_LT(glm::distance(ToEuler(FromEuler({20, 130, 300})), Vec3(20, 130, 300)), 0.01f);
    // Fixes the direction of a turn: the opposite one would give -x.
    EXPECT_LT(glm::distance(FromEuler({0, 90, 0}) * Vec3(0, 0, 1), Vec3(1, 0, 0)), 0.001f);
}

TEST_F(Scenes, AnEventCallsTheListenersItBeganWith) {
    Event<int> event;
    Trace calls;
    const Ref<Node> doomed = Node::Create("doomed");
    // The first call still reaches "removed" after Clear, skips "orphan" because its owner is
    // gone, and leaves "added" for the second call. This listener also removes itself while
    // running, so its captures must outlive Clear.
    event.Add(nullptr, [&](int) {
        event.Clear();
        event.Add(nullptr, [&](int) { calls.emplace_back("added"); });
        DestroyNow(doomed);
        throw Error("first");
    });
    event.Add(doomed, [&](int) { calls.emplace_back("orphan"); });
    event.Add(nullptr, [&](int) { calls.emplace_back("removed"); });
    event(1);
    event(2);
    EXPECT_THAT(calls, ElementsAre("removed", "added"));
    EXPECT_THAT(TakeErrors(), ElementsAre("first"));
}

using Waiting = Scenes;

Task<int> AnswerAfter(double seconds) {
    co_await Seconds(seconds);
    co_return 42;
}

Routine NoteFrames(std::vector<std::int64_t>* frames) {
    const auto note = [frames] { frames->push_back(The<Time>().Frame()); };
    // Runs when the coroutine's frame is destroyed, so -1 marks the end whether the routine
    // finishes or is stopped halfway.
    const ScopeExit last([frames] { frames->push_back(-1); });
    note();
    co_await EndOfFrame();
    note();
    co_await NextFrame();
    note();
    co_await RealSeconds(0.5);
    note();
    EXPECT_EQ(co_await AnswerAfter(0.5), 42);
    note();
}

TEST_F(Waiting, EachWaitEndsOnItsFrame) {
    std::vector<std::int64_t> frames;
    The<Time>().SetScale(0.5f);
    Node::Create("n")->Add<Probe>()->StartRoutine(NoteFrames(&frames));
    Run(3s);
    // At 60 frames a second, half a real second is 30 frames, from 2 to 32. The scaled half second
    // takes a full one at scale 0.5, so 60 frames, up to 92.
    EXPECT_THAT(frames, ElementsAre(0, 1, 2, 32, 92, -1));
}

TEST_F(Waiting, DeactivatingStopsARoutineAndRunsItsDestructors) {
    std::vector<std::int64_t> frames;
    const Ref<Probe> probe = Node::Create("n")->Add<Probe>();
    const RoutineHandle routine = probe->StartRoutine(NoteFrames(&frames));
    // Disabling the component leaves its routine running. Only deactivating the node stops it, and
    // -1 is there as soon as SetActive returns.
    probe->SetEnabled(false);
    Run(0.75s);
    EXPECT_TRUE(routine.IsRunning());
    probe->Owner().SetActive(false);
    EXPECT_THAT(frames, ElementsAre(0, 1, 2, 32, -1));
    EXPECT_FALSE(probe->StartRoutine(NoteFrames(&frames)).IsRunning());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("inactive")));
    EXPECT_EQ(The<Routines>().RunningCount(), 0u);
}

Routine DestroyOwner(Ref<Node> node, int* steps) {
    co_await NextFrame();
    // This destroys the component that runs the routine. The body still goes on to its next
    // co_await, so steps becomes 1, and is never resumed after that.
    DestroyNow(node);
    ++*steps;
    co_await NextFrame();
    ++*steps;
}

// Waiting for another routine also ends when that one is stopped rather than finished. The
// exception thrown on the worker comes back here and is reported as this routine's error.
Routine Follow(RoutineHandle other, int* result) {
    co_await other;
    *result = co_await RunInBackground([] { return Engine::OnMainThread() ? -1 : 7; });
    co_await RunInBackground([] { throw Error("from a worker"); });
}

TEST_F(Waiting, RoutinesEndThemselvesAndAwaitOthersAndWorkers) {
    const Ref<Node> node = Node::Create("n");
    int steps = 0;
    int result = 0;
    // The follower is detached, as it would otherwise end together with the node it is watching.
    const RoutineHandle follower =
        StartDetached(Follow(node->Add<Probe>()->StartRoutine(DestroyOwner(node, &steps)), &result));
    ASSERT_TRUE(RunUntil([&] { return !follower.IsRunning(); }));
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(result, 7);
    EXPECT_THAT(TakeErrors(), ElementsAre("from a worker"));
}

}  // namespace
