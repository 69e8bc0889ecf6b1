/*
 * Tests visual effects on a clock that moves only by steps, so that fades, picture changes and
 * particle counts can be compared with exact numbers. `Effects` mounts the shipped sprites and
 * samples values over steps; `Budget` can replace the particle manager's stopwatch, which makes
 * its time limit repeatable; `HostedEffects` adds the script host and asks Lua which calls a
 * script table has received. The tests build nodes from JSON, drive them by messages, animation
 * events or the finger, and read components, notes or captured pixels.
 */
#include <set>

#include "WidgetWorld.h"
#include "binding/Module.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/scenery/ParticleSystem.h"
#include "engine/scenery/SpriteRenderer.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/Module.h"
#include "framework/services/Sounds.h"
#include "host/Module.h"
#include "host/base/GameEntry.h"
#include "host/script/LuaComponent.h"
#include "host/startup/Module.h"
#include "support/Scripts.h"
#include "widgets/effects/AnimatorHelpers.h"
#include "widgets/effects/FrameAnimation.h"
#include "widgets/effects/MaterialDrivers.h"
#include "widgets/effects/ParticleSimulationBudget.h"
#include "widgets/effects/Transitions.h"

namespace widgets {
namespace {

using namespace engine;
using namespace support;
using namespace ParticleSimulationBudget;
using testing::ElementsAre;

class Effects : public WidgetWorld {
protected:
    Effects() { MountContent(); }

    /// What `read` gives now, and after each of four frames of a quarter of a second.
    std::vector<float> OverASecond(const std::function<void()>& start, const std::function<float()>& read) {
        // This step comes before `start`, so the values belong to 0, 0.25, 0.5, 0.75 and 1 s after
        // it.
        world->Step(0.25f);
        start();
        std::vector<float> values{read()};
        for (int i = 0; i < 4; ++i) {
            world->Step(0.25f);
            values.push_back(read());
        }
        return values;
    }

    /// The frames that an image shows after each of some fixed steps, as digits.
    std::string Frames(FrameAnimation& animation, int steps) {
        std::string shown;
        for (int i = 0; i < steps; ++i) {
            world->Step(Time::FixedDelta);
            const auto& sprites = animation.m_SpriteDatasSprite;
            // A digit is the sprite's index in the animation's own list; a sprite from elsewhere
            // would give the list's size.
            shown += std::to_string(std::ranges::find(sprites, animation.mUISprite->GetSprite()) - sprites.begin());
        }
        return shown;
    }

    // `fields` follows a comma in the JSON, so callers pass at least one. Star, glow and card read
    // as 0, 1 and 2 in Frames.
    FrameAnimation& NewFrames(const std::string& fields) {
        return *Build(
                    R"({"name": "Thing", "children": [{"name": "image", "components": {"Image": {}}}], "components": {"FrameAnimation": {
            "m_SpriteDatasSprite": ["art/ui/star", "art/ui/glow", "art/ui/card"], )" +
                    fields + "}}}")
                    ->Get<FrameAnimation>();
    }

    // Slot "zi" goes linearly from alpha 1 to 0 in 2 s, so it is at 0.5 after 1 s.
    static constexpr const char* Skeleton = R"("SkeletonGraphic": {"startingAnimation": "fade", "skeleton": {
        "bones": {"zi": {}}, "slots": {"zi": {}}, "sprites": {"zi": "art/ui/star"},
        "animations": {"fade": {"zi.alpha": [[0, 1], [2, 0, "Linear"]]}}}})";
};

TEST_F(Effects, ParticlesFadeFromTheirOwnAlphasButNotTheGrandchildren) {
    const Ref<Node> root =
        Build(R"({"name": "Thing", "components": {"ParticleTransition": {}}, "children": [{"name": "Child",
        "components": {"ParticleSystem": {"startColor": [1, 0, 0, 0.5]}},
        "children": [{"name": "Grandchild", "components": {"ParticleSystem": {}}}]}]})");
    const auto alpha = [] { return At<ParticleSystem>("Child").startColor.a; };
    // The alpha is the elapsed share of the system's own 0.5: a quarter of the way gives 0.125.
    EXPECT_THAT(OverASecond([&] { root->SendMessage("ShowTransition", 1); }, alpha),
                ElementsAre(0, 0.125, 0.25, 0.375, 0.5));
    // A fade of no length leaves the alphas as they are instead of hiding at once.
    EXPECT_THAT(OverASecond([&] { root->SendMessage("VnishTransition", 0); }, alpha), testing::Each(0.5));
    EXPECT_THAT(OverASecond([&] { root->SendMessage("VnishTransition", 0.5); }, alpha),
                ElementsAre(0.5, 0.25, 0, 0, 0));
    EXPECT_EQ(At<ParticleSystem>("Grandchild").startColor.a, 1);
}

TEST_F(Effects, ASkeletonFadesOutFromWhereItIsAndKeepsItsAction) {
    const Ref<Node> node = Show(fmt::format(R"({{"components": {{{}, "SpineTransition": {{}}}}}})", Skeleton));
    SpineTransition& fade = *node->Get<SpineTransition>();
    const auto alpha = [&] { return node->Get<SkeletonGraphic>()->Alpha(); };
    // Fading out scales the present alpha each frame by the share of time left, so the steps
    // compound: 1 × 0.75 = 0.75, × 0.5 = 0.375, × 0.25 = 0.09375, × 0 = 0. Other frame lengths
    // give another curve.
    EXPECT_THAT(OverASecond([&] { fade.VnishTransition(1, Note("done")); }, alpha),
                ElementsAre(1, 0.75, 0.375, 0.09375, 0));
    EXPECT_THAT(OverASecond([&] { fade.ShowTransition(0.5f); }, alpha), ElementsAre(0, 0.5, 1, 1, 1));
    // Neither this call nor ShowTransition passes an action, yet there are three notes: the first
    // fade's action is kept. A length of 0 leaves the alpha at 1 and still runs it.
    fade.VnishTransition(0);
    EXPECT_EQ(alpha(), 1);
    EXPECT_THAT(notes, ElementsAre("done", "done", "done"));
}

TEST_F(Effects, AnAnimationEventStartsAFadeOfItsOwnLength) {
    const Ref<Node> node = Show(fmt::format(R"({{"components": {{{}, {}}}}})", Skeleton, R"(
        "SpineTransition": {}, "ParticleSystem": {}, "ParticleTransition": {}, "Animator": {"controller": {"states": [
            {"name": "Blink", "clip": {"events": [[0.1, "VnishTransition", 0.2], [0.5, "ShowTransition", 2]]}}]}})"));
    // The first fade lasts from 0.1 to 0.3 s, so the alpha is 0 at 0.4 s. The second starts at 0.5
    // s and lasts 2 s; at 0.4 + 1.1 = 1.5 s half of it has passed.
    for (const auto& [time, alpha] : {std::pair(0.4s, 0.0), {1.1s, 0.5}}) {
        Run(time);
        EXPECT_NEAR(node->Get<SkeletonGraphic>()->Alpha(), alpha, 0.03);
        EXPECT_NEAR(node->Get<ParticleSystem>()->startColor.a, alpha, 0.03);
    }
}

TEST_F(Effects, AGroupFollowsItsSlotAcrossRebuildsWhileEnabled) {
    const Ref<Node> node = Show(fmt::format(R"({{"components": {{{}}}, "children": [
        {{"name": "Label", "components": {{"CanvasGroup": {{}}, "Image": {{}}, "SlotAlphaFollowerGraphic": {{}}}}}},
        {{"components": {{"SlotAlphaFollowerGraphic": {{"slotName": "nose", "debugLog": true}}}}}}]}})",
                                            Skeleton));
    Run(1s);
    EXPECT_THAT(TakeWarnings(), ElementsAre("SlotAlphaFollowerGraphic: slot 'nose' not found."));
    EXPECT_NEAR(At<CanvasGroup>("Label").Alpha(), 0.5, 0.02);
    EXPECT_NEAR(At<Image>("Label").Alpha(), 0.5, 0.02);
    // Restarts the animation at alpha 1. No frame passes before the check, so the follower has to
    // take the new value within this call.
    node->Get<SkeletonGraphic>()->Initialize(true);
    EXPECT_EQ(At<CanvasGroup>("Label").Alpha(), 1);

    // Disabled, the group stays at 1 while the slot sinks to 1 - 0.5 / 2 = 0.75; enabling it
    // applies that value without another frame.
    node->Child(0).SetActive(false);
    node->Get<SkeletonGraphic>()->Initialize(true);
    Run(0.5s);
    EXPECT_EQ(At<CanvasGroup>("Label").Alpha(), 1);
    node->Child(0).SetActive(true);
    EXPECT_NEAR(At<CanvasGroup>("Label").Alpha(), 0.75, 0.02);
}

TEST_F(Effects, FramesAreHeldAndEndAsConfigured) {
    FrameAnimation& hiding = NewFrames(R"("m_IntervalFram": 2, "m_loopComplete": "Hide")");
    hiding.Show(Note("hidden"));
    // An interval of 2 changes the picture on each third step: to 1 at the third, to 2 at the
    // sixth. The ninth ends the run and hides the node.
    EXPECT_EQ(Frames(hiding, 8), "00111222");
    EXPECT_TRUE(hiding.Owner().IsActive());
    Frames(hiding, 1);
    EXPECT_FALSE(hiding.Owner().IsActive());
    hiding.Owner().Deliver("Show", {});
    EXPECT_TRUE(hiding.Owner().IsActive());

    FrameAnimation& staying = NewFrames(R"("m_LoopInterval": 2)");
    staying.Show(Note("stayed"));
    // The loop interval of 2 is waited out before the first change; the last picture then stays.
    EXPECT_EQ(Frames(staying, 8), "00122222");
    // The pause is drawn from 2 up to, but not including, 3, so it is 2 each time: a round shows
    // 1, 2, 0 and then 0 for two more steps.
    EXPECT_EQ(Frames(NewFrames(R"("m_loopType": 2, "m_LoopMinInterval": 2, "m_LoopMaxInterval": 3)"), 10),
              "1200012000");

    const Ref<Node> doomed = NewFrames(R"("m_loopComplete": "Destroy")").Owner();
    // With a material the frames come from textures. This one has none, so it never reaches its
    // ending and survives.
    const Ref<Node> frameless = NewFrames(R"("m_loopComplete": "Destroy", "material": {})").Owner();
    Run(0.2s);
    EXPECT_FALSE(doomed);
    EXPECT_TRUE(frameless);
    EXPECT_THAT(notes, ElementsAre("hidden", "stayed"));
}

TEST_F(Effects, TextureFramesShowThroughACopyOfTheMaterial) {
    Texture second(2, 1, {255, 0, 0});
    second.SetPixel(1, 0, {0, 0, 255});
    PutFile("first.png", Texture(1, 1).EncodePng());
    PutFile("second.png", second.EncodePng());
    const Ref<Node> node = Show(R"({"size": [100, 100], "components": {"Image": {},
        "FrameAnimation": {"material": {}, "m_SpriteDatasTexture2D": ["first", "second"]}}})");
    Run(0.1s);
    // The node covers x from 220 to 320, so 310 falls in the blue right half of the second
    // texture.
    EXPECT_EQ(The<Renderer>().Capture()->Pixel(310, 600), Color32(0, 0, 255));
    EXPECT_FALSE(node->Get<FrameAnimation>()->material->GetTexture());
}

TEST_F(Effects, ASpritePulsesAndARandomOffsetDoesNotAddUp) {
    const Ref<Node> node = Build(R"({"name": "Thing", "position": [10, 20, 30], "components": {"SpriteRenderer": {},
        "SpriteFadeLoop": {"spriteRenderer": ".", "duration": 0.5}, "RandomPosition": {"minX": 1, "maxX": 2, "minY": -3, "maxY": -3}}})");
    // The lowest alpha, 50 / 255 = 0.196, comes after the duration of 0.5 s; halfway there it is
    // (1 + 0.196) / 2 = 0.598. The way back takes as long.
    for (const double alpha : {0.598, 0.196, 0.598, 1.0, 0.598}) {
        world->Step(0.25f);
        EXPECT_NEAR(node->Get<SpriteRenderer>()->color.a, alpha, 0.001);
    }
    std::set<float> xs;
    // Each activation offsets the place given in the JSON, not the last result: y is still 20 - 3
    // = 17 after twenty rounds, and x stays between 11 and 12.
    for (int i = 0; i < 20; ++i) {
        node->SetActive(false);
        node->SetActive(true);
        xs.insert(node->Position().x);
    }
    EXPECT_THAT(xs, testing::AllOf(testing::SizeIs(testing::Gt(1)), testing::Each(testing::FloatNear(11.5f, 0.5f))));
    EXPECT_EQ(node->Position().y, 17);
}

// The pulse goes by the sprite that it fades, wherever that is, and lets the game sleep only while that is hidden.
TEST_F(Effects, ASpritePulsesEveryFrameWhileItShows) {
    const Ref<Node> sprite = Build(R"({"name": "Sprite", "components": {"SpriteRenderer": {}}})");
    const Ref<Node> pulse = Build(R"({"name": "Pulse", "components": {"SpriteFadeLoop": {"duration": 0.5}}})");
    pulse->Get<SpriteFadeLoop>()->spriteRenderer = sprite->Get<SpriteRenderer>();
    Step();
    pulse->SetActive(false);
    std::vector<float> alphas;
    for (int frame = 0; frame < 15; ++frame) {
        RunAsleep(std::chrono::duration<double>(FrameTime));
        alphas.push_back(sprite->Get<SpriteRenderer>()->color.a);
    }
    EXPECT_EQ(std::ranges::adjacent_find(alphas), alphas.end()) << "a new alpha each frame";
    // One frame from Step and fifteen from the loop: 1 - 0.804 × 16 / 30 = 0.571. The alpha is
    // still on its way down, so no two neighbours are equal.
    EXPECT_NEAR(alphas.back(), 1 - (1 - 50 / 255.0) * 16 * FrameTime / 0.5, 1e-3) << "sixteen frames on";
    sprite->SetActive(false);
    EXPECT_EQ(world->SecondsToNextFrame(), Never);
}

TEST_F(Effects, ABuffEntersAStateThatHoldsItsSkill) {
    const Ref<Node> node =
        Build(R"({"name": "Thing", "components": {"BuffAnimation": {"Ani": "."}, "Animator": {"controller": {
        "parameters": {"Play": false, "SpellSkill": 0}, "states": [
            {"name": "Idle", "transitions": [{"to": "Cast", "when": {"Play": true}}]},
            {"name": "Cast", "behaviours": [{"type": "AniSkillDone", "skillID": 7}],
             "transitions": [{"to": "Idle", "when": {"Play": false}}]}]}}}})");
    for (const auto& [message, skill] : {std::pair("Play", 7), {"Stop", 0}}) {
        // The message only sets up the change of state, which the Step carries out: entering Cast
        // puts the behaviour's 7 into SpellSkill, leaving it brings back 0.
        node->SendMessage(message);
        Step();
        EXPECT_EQ(node->Get<Animator>()->GetInteger("SpellSkill"), skill);
    }
}

class Budget : public WidgetWorld {
protected:
    // At 100 particles a second, each living 5 s, the count tells how long a system was simulated:
    // 25 for a step of 0.25 s, unless its maximum is lower.
    ParticleSystemController& NewSystem(const std::string& fields = "", Vec3 position = {}, bool drawn = true) {
        const Ref<Node> node = Build(fmt::format(
            R"({{"name": "Sparks", "components": {{"ParticleSystem": {{"rate": 100, "lifetime": 5}}, {} "ParticleSystemController": {{{}}}}}}})",
            drawn ? R"("ParticleRenderer": {},)" : "", fields));
        node->SetPosition(position);
        return *node->Get<ParticleSystemController>();
    }

    static std::size_t ParticlesOf(const Component& controller) {
        return controller.Owner().Get<ParticleSystem>()->Particles().size();
    }
    static ParticleSimulationBudgetManager& Manager() { return *ParticleSimulationBudgetManager::Instance(); }
    void AddCamera() { Build(R"({"name": "Thing", "components": {"Camera": {"nearPlane": 0.01}}})"); }
    /// Lets that much time pass between two looks at the stopwatch.
    void LetEachStepTake(std::chrono::microseconds time) {
        // Time moves only when it is read, by the same amount each time, so how many systems fit
        // into the budget does not depend on the machine.
        Manager().stopwatch = [time, now = std::chrono::steady_clock::time_point()]() mutable { return now += time; };
    }
};

TEST_F(Budget, OneLongStepLeavesWhatManyShortOnesDo) {
    const std::string json = R"({"name": "Thing", "children": [{"components": {"ParticleSystem":
        {"rate": 8, "lifetime": 1.01, "spread": 0, "gravity": [0, -3, 0]}}}], "components": {"ParticleSystem": {}}})";
    const Ref<Node> stepped = Build(json), leaping = Build(json);
    // Pausing the parent holds the child too, so `leaping` stays empty while `stepped` runs for 16
    // × 1/16 = 1 s.
    leaping->Get<ParticleSystem>()->Pause();
    for (int i = 0; i < 16; ++i)
        world->Step(1.0f / 16);
    const ParticleSystem& child = *leaping->Child(0).Get<ParticleSystem>();
    EXPECT_THAT(child.Particles(), testing::IsEmpty());
    // Simulating the parent takes the child along. Without spread the particles can be compared
    // one by one.
    leaping->Get<ParticleSystem>()->Simulate(1);
    const auto expected = stepped->Child(0).Get<ParticleSystem>()->Particles();
    ASSERT_EQ(child.Particles().size(), 8u);
    ASSERT_EQ(expected.size(), 8u);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(child.Particles()[i].position.y, expected[i].position.y, 1e-4);
    // However long the leap, only particles younger than 1.01 s are left: 8 at a rate of 8 a
    // second.
    leaping->Get<ParticleSystem>()->Simulate(1e9f);
    EXPECT_EQ(child.Particles().size(), 8u);
}

TEST_F(Budget, PriorityGrowsWithTimeAndShrinksWithDistanceAndOutOfView) {
    ParticleSimulationBudgetManager::CreateInstanceIfNeeded();  // before any camera, so that nothing ever advances
    AddCamera();
    // The steps below add up to e - 1 s, for which the logarithm of 1 + time is 1. The values then
    // follow from base + distance factor / (1 + distance), times 0.3 if not drawn or behind the
    // camera: (2 + 11 / 11) × 0.3 = 0.9 for the fifth.
    const std::pair<ParticleSystemController&, float> cases[] = {
        {NewSystem(), 2},
        {NewSystem(R"("_priorityPreset": "High")"), 3},
        {NewSystem("", {}, false), 0.6f},
        {NewSystem("", {0, 0, 10}), 1 + 1 / 11.0f},
        {NewSystem(R"("_basePriority": 2, "_distanceFactor": 11)", {0, 0, -10}), 0.9f},
        {NewSystem(R"("_priorityPreset": "ForceUpdate")"), std::numeric_limits<float>::max()},
    };
    for (int i = 0; i < 10; ++i)
        world->Step((std::numbers::e_v<float> - 1) / 10);
    for (const auto& [controller, priority] : cases) {
        EXPECT_NEAR(controller.CalculatedPriority, priority, 1e-4);
        EXPECT_EQ(ParticlesOf(controller), 0u);
    }
}

TEST_F(Budget, SystemsTakeTurnsAndCatchUpWhileForcedOnesAlwaysRun) {
    AddCamera();
    ParticleSimulationBudgetManager::CreateInstanceIfNeeded();
    LetEachStepTake(1ms);
    const auto& forced = NewSystem(R"("_priorityPreset": "ForceUpdate", "_maxParticles": 500)");
    const auto& low = NewSystem(R"("_basePriority": 0.9, "_maxParticles": 500)");
    const auto& capped = NewSystem();
    // A third normal system, so that with room for two one has to wait: first `low`, whose base
    // priority is the smallest.
    NewSystem();
    world->Step(0.25f);
    EXPECT_EQ(Manager().UpdatedNormalParticles(), 2);
    EXPECT_EQ(ParticlesOf(low), 0u);
    EXPECT_EQ(ParticlesOf(capped), 10u);
    world->Step(0.25f);
    // Its turn makes up for the frame it missed: 0.5 s × 100 = 50.
    EXPECT_EQ(ParticlesOf(low), 50u);

    LetEachStepTake(3ms);
    world->Step(0.25f);
    EXPECT_EQ(ParticlesOf(low), 50u);
    EXPECT_EQ(Manager().UpdatedNormalParticles(), 2);
    The<Time>().SetScale(0);
    world->Step(0.25f);
    // Four steps of 0.25 s at 100 a second. The last one counts although the time scale is 0.
    EXPECT_EQ(ParticlesOf(forced), 100u);
}

TEST_F(Budget, ASystemLeavesTheListWithItsParticlesAndASecondManagerGoes) {
    AddCamera();
    ParticleSystemController &first = NewSystem(R"("_maxParticles": 500)"), &second = NewSystem();
    Step();
    // Registering a system again must not list it twice.
    Manager().RegisterSystem(first);
    const Ref<Node> rival = Node::Create("Rival")->Add<ParticleSimulationBudgetManager>()->Owner();
    EXPECT_EQ(Manager().SystemCount(), 2u);

    // Without its controller the system goes on at the priority that the controller last computed.
    const Ref<Node> orphan = first.Owner();
    // Read now, because `first` refers to the controller that the next line destroys.
    const std::size_t particles = ParticlesOf(first);
    DestroyNow(first);
    world->Step(0.25f);
    EXPECT_EQ(Manager().SystemCount(), 2u);
    EXPECT_GT(orphan->Get<ParticleSystem>()->Particles().size(), particles);

    // Here the controller stays and its particle system goes. The next step drops the entry, since
    // the list follows the particle systems, not the controllers.
    DestroyNow(second.Owner().Get<ParticleSystem>());
    Step();
    EXPECT_EQ(Manager().SystemCount(), 1u);
    DestroyNow(orphan->Get<ParticleSystem>());
    Step();
    EXPECT_EQ(Manager().SystemCount(), 0u);
    EXPECT_FALSE(rival);
}

/// With the framework's sounds, and a script module "Probe" whose instances write down their calls.
class HostedEffects : public Effects {
protected:
    // The order matters: types before the JSON that names them, then the modules, the nodes and a
    // frame, and only then the Lua state that takes the Probe script.
    HostedEffects() {
        framework::RegisterTypes(The<TypeRegistry>());
        host::RegisterTypes(The<TypeRegistry>());
        host::startup::RegisterTypes(The<TypeRegistry>());
        The<host::ScriptSurface>().modules = {binding::BindEngine, host::Bind};
        Build(R"({"name": "Thing", "components": {"GameEntry": {}, "EventBus": {}, "LuaComponent": {}, "Sounds": {
            "agentHelper": "CustomSoundAgentHelper", "groupHelper": "CustomSoundGroupHelper", "groups": [{"name": "Music"}]}}})");
        // Six units up and six down fill the 1200 pixels, so one unit is 100 pixels in the tests
        // below.
        Build(
            R"({"name": "Thing", "position": [0, 0, -10], "components": {"Camera": {"orthographic": true, "orthographicSize": 6}}})");
        Step();
        host::GameEntry::Lua()->Initialization();
        // An entry in package.loaded lets Probe be required without a file. A call with an event
        // is noted as name, colon, string and number, one without as its name alone.
        Lua(R"(calls, Probe = {}, {}
            package.loaded.Probe = Probe
            function Probe:New() return setmetatable({}, {__index = self}) end
            for _, name in ipairs{"OnMouseDown", "OnMouseDrag", "OnMouseUp", "OnTriggerEvent", "AnimationEvent"} do
                Probe[name] = function(_, event)
                    calls[#calls + 1] = event and name .. ":" .. event.stringParameter .. event.intParameter or name
                end
            end)");
    }

    static std::string Lua(std::string_view code) { return Evaluate(*host::GameEntry::Lua()->GetLuaState(), code); }
    static std::string Calls() { return Lua("return table.concat(calls, ' ')"); }
};

TEST_F(HostedEffects, ASpriteButtonIsTintedAndTellsItsTable) {
    const Ref<Node> node =
        Build(R"({"name": "Thing", "components": {"SpriteRenderer": {"sprite": "art/ui/circle"}, "BoxCollider2D": {},
        "CLuaTableBehaviour": {"m_strLuaPathFileName": "Probe"}, "CButtonSprite": {"luatable": ".", "downColor": "#ff0000"}}})");
    driver::Tap({100, 100});
    EXPECT_EQ(Calls(), "");
    driver::Press({270, 600});
    EXPECT_EQ(The<Renderer>().Capture()->Pixel(270, 600), Color32(255, 0, 0));
    Step();
    driver::Release();
    EXPECT_EQ(node->Get<SpriteRenderer>()->color, Color::White());
    // The number of drags depends on the frames that pass while the finger is down, so the pattern
    // takes one or more.
    EXPECT_THAT(Calls(), testing::MatchesRegex("OnMouseDown( OnMouseDrag)+ OnMouseUp"));
}

TEST_F(HostedEffects, AnimationEventsReachTheTable) {
    Build(R"({"name": "Thing", "components": {"CEffect": {"m_strLuaPathFileName": "Probe"}, "AnimatorFrameEvent": {},
        "Animator": {"controller": {"states": [{"name": "Burst", "clip": {"events": [[0.1, "OnTriggerEvent", "hit"],
            [0.2, "TriggerAnimatorFrame", 1], [0.2, "TriggerAnimatorFrame", -1], [0.3, "TriggerAnimatorFrame", 0]]}}]}}}})");
    Run(0.5s);
    // Of the three frame triggers only the one with 0 reaches the table; 1 and -1 leave no call.
    EXPECT_EQ(Calls(), "OnTriggerEvent:hit0 AnimationEvent:0");
}

TEST_F(HostedEffects, APlayingToneRaisesItsOwnBar) {
    PutFile("Bars.json", R"({"type": "Material", "shader": "Spectrum"})");
    const Ref<Node> node =
        Build(R"({"name": "Thing", "scale": 5.12, "components": {"MeshFilter": {"mesh": {"shape": "Quad"}},
        "MeshRenderer": {"material": "Bars"}, "MusicTexture": {"material": "Bars", "numSamples": 64}}})");
    Step(2);
    const std::shared_ptr<Texture> data = node->Get<MusicTexture>()->material->GetTexture("_MusicData");
    EXPECT_THAT(data->Pixels(), testing::Each(Color32(0, 0, 0, 0)));

    constexpr int Rate = 48000;
    std::vector<std::int16_t> samples(Rate);
    for (int i = 0; i < Rate; ++i)  // a quarter of the highest frequency, so the bar 16 of 64
        samples[i] = static_cast<std::int16_t>(30000 * std::sin(2 * std::numbers::pi * i / 8));
    const auto agent = host::GameEntry::Sound()->FindGroup("Music")->Agents().front().helper;
    agent->SetSoundAsset(std::make_shared<AudioClip>(std::move(samples), 1, Rate));
    agent->Play(0);
    Step(8);
    // A level rises by 0.0166 / 60 × 255 = 0.07 of the full height a frame, so eight frames bring
    // bar 16 to 0.56, or 144 of 255.
    EXPECT_NEAR(data->Pixel(16, 0).r, 8 * 0.0166 / 60 * 255 * 255, 20);
    EXPECT_LT(data->Pixel(40, 0).r, 20);

    const auto picture = driver::Screenshot("spectrum");
    // The quad is 512 pixels wide and starts at (540 - 512) / 2 = 14, so each of the 64 bars has 8
    // pixels and + 4 is its middle. Counted from the quad's edge at 344, 550 lies at 0.40 of its
    // height and 800 at 0.89, on either side of 0.56.
    EXPECT_EQ(picture->Pixel(14 + 16 * 8 + 4, 550), Color32());
    EXPECT_EQ(picture->Pixel(14 + 16 * 8 + 4, 800), Color32(0, 0, 0));
    EXPECT_EQ(picture->Pixel(14 + 40 * 8 + 4, 550), Color32(0, 0, 0));

    // Its neighbours rise just as fast, until their lower targets hold them back.
    node->Get<MusicTexture>()->multiplyer = 0.004f;
    Step(16);
    // max_element gives the first of equal values, so bar 15 has to be strictly lower than bar 16.
    EXPECT_EQ(std::ranges::max_element(data->Pixels(), {}, &Color32::r) - data->Pixels().begin(), 16);
}

}  // namespace
}  // namespace widgets
