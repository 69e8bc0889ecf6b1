/*
 * Plays skeleton animations and animator state machines on a stepped world and compares the
 * resulting poses, events and sleep times with values worked out by hand. The skeleton tests share
 * one small rig, an arm that carries a hand, and measure the bounds of the mesh that is drawn. The
 * animator test builds its controller from JSON and follows parameters through the states. Both
 * also check that the world asks for no further frame once nothing moves.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvases.h"
#include "support/World.h"

namespace {

using namespace engine;
using namespace support;
using testing::ElementsAre;

class Skeletons : public World {
protected:
    Skeletons() {
        // A file "WxH.pic" is a sprite of that size in the one atlas; "other.pic" lies in another.
        const auto atlas = std::make_shared<Texture>(64, 64);
        // The number is read from the start of the path and stops at the dot, so "20.pic" becomes
        // a sprite 20 wide and 2 high. The atlas is captured, so these sprites share one texture.
        The<Assets>().AddLoader(".pic", [atlas](const AssetSource::File& file, AssetSource&) {
            return file.path == "other.pic" ? Sprite::Create(std::make_shared<Texture>(4, 4))
                                            : Sprite::Create(atlas, {0, 0, std::stof(file.path), 2});
        });
        // The files may be empty because the loader looks at the path alone.
        for (const char* path : {"10.pic", "20.pic", "40.pic", "other.pic"})
            PutFile(path, "");
        // At rest the hand lies at 100 + 50 = 150 on x, and its scale of 2 draws the 10 by 2
        // sprite as 20 by 4. The tests below derive their bounds from these numbers.
        PutFile("Arm.json", R"({"type": "SkeletonData",
            "bones": {"arm": {"position": [100, 0]}, "hand": {"parent": "arm", "position": [50, 0], "scale": 2}},
            "slots": {"hand": {}},
            "sprites": {"hand": "10.pic", "fist": "20.pic"},
            "animations": {
                "raise": {"arm.rotation": [[0, 0], [1, 90, "Linear"]], "hand.sprite": [[0.9, "fist"]],
                          "events": [[0, "begin"], [0.5, "half", 7], [1, "end"]]},
                "fade": {"hand.alpha": [[0, 1], [0.5, 0]]},
                "aside": {"arm.x": -100}}})");
        graphic = Build(R"({"name": "Canvas", "components": {"Canvas": {}}, "children": [{"name": "Figure",
            "size": [9, 9], "components": {"SkeletonGraphic": {"skeleton": "Arm.json"}}}]})")
                      ->GetInChildren<SkeletonGraphic>();
    }

    void ExpectDrawn(Vec2 centre, Vec2 size) {
        const Rect bounds = graphic->Mesh().Bounds();
        EXPECT_LT(glm::distance(bounds.Center(), centre), 0.1f) << bounds.Center().x << ", " << bounds.Center().y;
        EXPECT_LT(glm::distance(bounds.Size(), size), 0.1f) << bounds.width << " x " << bounds.height;
    }

    // Notes events and completions in one list, so their order relative to each other can be
    // checked. It must be called on an entry before the entry plays, or its first events are
    // missed.
    void Record(TrackEntry& entry) {
        entry.onEvent.Add(nullptr, [this](const AnimationEvent& event) { heard.push_back(event.name); });
        entry.onComplete.Add(nullptr, [this](TrackEntry& done) { heard.push_back(done.Animation().name + " done"); });
    }

    Ref<SkeletonGraphic> graphic;
    std::vector<std::string> heard;
};

TEST_F(Skeletons, BonesCarryTheirChildrenAndAnEndedAnimationRests) {
    Step();
    ExpectDrawn({150, 0}, {20, 4});
    graphic->State()->SetAnimation(0, "raise", false);
    // A second track works together with the first: "aside" moves the arm by -100 from its place
    // at 100, to 0, while "raise" turns it by 90 degrees. The hand then ends at (0, 50), and the
    // 20 by 2 fist, doubled and turned, measures 4 by 40.
    graphic->State()->SetAnimation(1, "aside", false);
    Step();
    EXPECT_EQ(world->SecondsToNextFrame(), 0);
    Run(1.1s);
    ExpectDrawn({0, 50}, {4, 40});
    EXPECT_EQ(world->SecondsToNextFrame(), Never) << "the main loop may sleep";

    const auto rebuilds = The<Canvases>().RebuildCount();
    Step(5);
    // Both animations have ended, so further steps must not rebuild the canvas.
    EXPECT_EQ(The<Canvases>().RebuildCount(), rebuilds);
    // An unknown name gives an empty result and leaves the current entry in place.
    EXPECT_FALSE(graphic->State()->SetAnimation(0, "unknown", true));
    EXPECT_EQ(graphic->State()->Current(0)->Animation().name, "raise");
}

TEST_F(Skeletons, EventsAndCompletionsComeOnceAPassAndTheQueueFollows) {
    AnimationState& state = *graphic->State();
    Record(*state.SetAnimation(0, "raise", true));
    Run(1.6s);
    // The loop wraps after 1 s. The "begin" of the second pass is heard before the first pass
    // reports that it is done, and "half" follows at 1.5 s.
    EXPECT_THAT(heard, ElementsAre("begin", "half", "end", "begin", "raise done", "half"));

    heard.clear();
    Record(*state.SetAnimation(0, "raise", false));
    Record(*state.AddAnimation(0, "fade", false));
    // With time stopped, not even the event at time 0 may be heard.
    state.timeScale = 0;
    Run(1s);
    EXPECT_TRUE(heard.empty());
    state.timeScale = 2;
    // Two steps at double speed make 2 * 0.625 = 1.25 s. "raise" takes the first second, and the
    // 0.25 s left over carry into "fade", halfway through its 0.5 s, hence the alpha of 0.5.
    world->Step(0.3125f);
    world->Step(0.3125f);
    EXPECT_NEAR(graphic->GetSkeleton()->FindSlot("hand")->color.a, 0.5, 1e-3);
    Run(2s);
    EXPECT_THAT(heard, ElementsAre("begin", "half", "end", "raise done", "fade done"));
    // The faded hand has an alpha of 0 and adds nothing to the mesh.
    EXPECT_EQ(graphic->Mesh().Count(), 0);
}

TEST_F(Skeletons, AListenerMayGiveTheGraphicASkeletonThatSharesTheRig) {
    PutFile("Giant.json", R"({"type": "SkeletonData", "base": "Arm.json", "sprites": {"hand": "40.pic"}})");
    graphic->onRebuilt.Add(nullptr, [this] { heard.emplace_back("rebuilt"); });
    // Set before the data is replaced, because the new skeleton starts with it. The arm moves to
    // 0, so the hand rests at (50, 0), and the 40 by 2 sprite is drawn as 80 by 4.
    graphic->startingAnimation = "aside";
    // The replacement happens inside a callback of the state that is being advanced, which
    // therefore has to cope with losing its skeleton in the middle of an update.
    graphic->State()->SetAnimation(0, "fade", false)->onComplete.Add(nullptr, [this](TrackEntry&) {
        graphic->SetData(The<Assets>().Load<SkeletonData>("Giant.json"));
    });
    Run(0.6s);
    EXPECT_THAT(heard, ElementsAre("rebuilt"));
    ExpectDrawn({50, 0}, {80, 4});
}

TEST_F(Skeletons, ABrokenSkeletonNamesItsFileAndFault) {
    // Each fragment is laid over the valid arm, so the one fault in it is what the message must
    // report.
    const std::pair<const char*, const char*> cases[] = {
        {R"("bones": {"arm": {"parent": "hand"}})", "needs its parent"},
        {R"("slots": {"hat": {}})", "\"hat\" has no bone"},
        {R"("slots": {"hand": {"sprite": "claw"}})", "unknown sprite \"claw\""},
        {R"("sprites": {"fist": "other.pic"})", "same atlas"},
        {R"("animations": {"a": {"leg.x": 1}})", "unknown bone \"leg\""},
        {R"("animations": {"a": {"hand.sprite": "claw"}})", "unknown sprite \"claw\""},
        {R"("animations": {"a": {"arm.twist": 1}})", "animations.a.arm.twist: expected one of"},
        {R"("animations": {"a": {"arm.x": [[1, 0], [0, 0]]}})", "order of their times"},
        {R"("animations": {"a": {"arm.x": [[1]]}})", "arm.x[0]: expected a time"},
    };
    for (const auto& [json, message] : cases) {
        PutFile("Bad.json", fmt::format(R"({{"type": "SkeletonData", "base": "Arm.json", {}}})", json));
        EXPECT_THAT([] { The<Assets>().Find("Bad.json"); }, AllOf(FailsWith("Bad.json: "), FailsWith(message)));
    }
}

// Leaves its marks in the animator's own parameters, where the transitions and the test can read
// them.
struct CountsVisits : StateBehaviour {
    void OnStateEnter(Animator& animator) override { animator.SetInteger("Visits", animator.GetInteger("Visits") + 1); }
    void OnStateExit(Animator& animator) override { animator.SetBool("Left", true); }
};

struct Ear : Component {
    // Registers Hear by name, which is how the clip's event finds it.
    static void Describe(TypeBuilder<Ear>& type) { type.Base<Component>().Message<&Ear::Hear>("Hear"); }
    void Hear(const AnimationEvent& event) { numbers.push_back(event.intParameter); }
    std::vector<int> numbers;
};

using Animators = World;

TEST_F(Animators, ParametersLeadThroughStatesThatMoveNodesAndSendEvents) {
    // Has to come before Build, since the JSON refers to both types by name.
    The<TypeRegistry>().Add<CountsVisits, Ear>();
    const Ref<Node> node = Build(R"({"name": "Frog", "children": [{"name": "Leg"}], "components": {"Ear": {},
        "Animator": {"controller": {
            "parameters": {"Jump": "trigger", "Left": false, "Visits": 0},
            "transitions": [{"to": "Tired", "when": {"Visits": 2}, "atEnd": true}],
            "states": [
                {"name": "Sit", "transitions": [{"to": "Air", "when": {"Jump": true}}]},
                {"name": "Air", "behaviours": [{"type": "CountsVisits"}], "transitions": [{"to": "Sit", "atEnd": true}],
                 "clip": {"y": [[0, 0], [1, 100]], "Leg.scale": [[0, 1], [1, 3]], "events": [[0.2, "Hear", 4]]}},
                {"name": "Tired"}]}}}})");
    const Ref<Animator> animator = node->Get<Animator>();
    animator->SetTrigger("Jump");
    Run(0.5s);
    EXPECT_NEAR(node->LocalPosition().y, 50, 0.1);
    EXPECT_NEAR(node->Find("Leg")->LocalScale().x, 2, 0.01);
    EXPECT_FALSE(animator->GetBool("Left"));
    Run(1s);
    // Air ended after 1 s with one visit, so its own transition led back to Sit. The trigger was
    // used up by the jump, or Sit would have left for Air again.
    EXPECT_EQ(animator->StateName(), "Sit");
    EXPECT_TRUE(animator->GetBool("Left"));

    // Starts halfway through the clip and poses the node at once, without a step. It is the second
    // visit, so at its end the controller's transition to Tired wins over the state's own one to
    // Sit.
    animator->Play("Air", 0, 0.5f);
    EXPECT_NEAR(node->LocalPosition().y, 50, 0.1);
    EXPECT_EQ(world->SecondsToNextFrame(), 0);
    Run(0.6s);
    EXPECT_EQ(animator->StateName(), "Tired");
    EXPECT_EQ(world->SecondsToNextFrame(), Never) << "the main loop may sleep";
    // One number, not two: the second visit began at 0.5, past the event at 0.2.
    EXPECT_THAT(node->Get<Ear>()->numbers, ElementsAre(4));

    animator->Play("Swim");
    animator->SetBool("Visits", true);
    // An unknown state and a bool written to an integer parameter each give a warning and no
    // exception.
    EXPECT_EQ(TakeWarnings().size(), 2u);
    // Switching the node off and on starts the controller over in its first state.
    node->SetActive(false);
    node->SetActive(true);
    Step();
    EXPECT_EQ(animator->StateName(), "Sit");
}

}  // namespace
