/*
 * Moves, turns and scales a node through tweens and checks values and callbacks at known times.
 * MoveTo makes linear moves, so positions are easy to work out, Quarters advances the world, and
 * Note returns a callback that adds its text to notes. A Tween is a handle: a test can keep it to
 * ask about, change or kill the running tween. The first two tests need no world and check easing
 * functions and keyed curves by value.
 */
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Tween.h"
#include "support/World.h"

namespace engine {
namespace {

using testing::ElementsAre;

class Tweens : public support::World {
protected:
    float X() const { return node->AnchoredPosition().x; }
    Tween MoveTo(float x, float seconds) { return Tween::MoveAnchored(*node, {x, 0}, seconds).SetEase(Ease::Linear); }
    // The callback keeps its own copy of the text but points to the fixture, where the notes are
    // kept.
    Tween::Callback Note(std::string text) {
        return [this, text] { notes.push_back(text); };
    }
    /// Quarter seconds add up without rounding.
    void Quarters(int count) {
        while (count-- > 0)
            world->Step(0.25f);
    }

    Ref<Node> node = Node::CreateRect("Mover");
    std::vector<std::string> notes;
};

TEST(Eases, MatchTheStandardCurves) {
    // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75. The Back and Elastic rows go below 0 or above 1 on
    // purpose. OutExpo must reach exactly 1 at the end, where the bare formula 1 - 2^-10 would
    // miss by more than the tolerance.
    const std::tuple<Ease, float, float> cases[] = {{Ease::OutQuad, 0.5f, 0.75f},
                                                    {Ease::InOutCubic, 0.25f, 0.0625f},
                                                    {Ease::InOutCubic, 0.75f, 0.9375f},
                                                    {Ease::OutSine, 1.0f / 3, 0.5f},
                                                    {Ease::OutBack, 0.5f, 1.0877f},
                                                    {Ease::OutBounce, 0.5f, 0.7656f},
                                                    {Ease::OutBounce, 0.9f, 0.988125f},
                                                    {Ease::OutElastic, 0.15f, 1.3536f},
                                                    {Ease::InOutBack, 0.25f, -0.099682f},
                                                    {Ease::InOutBack, 0.8f, 1.092556f},
                                                    {Ease::InOutElastic, 0.4f, -0.117462f},
                                                    {Ease::InOutElastic, 0.7f, 0.976061f},
                                                    {Ease::InExpo, -1, 0},
                                                    {Ease::OutExpo, 1, 1}};
    for (const auto& [ease, t, expected] : cases)
        EXPECT_NEAR(Eased(ease, t), expected, 1e-4) << NameOf(ease) << " at " << t;
}

TEST(Curves, FollowTheirKeysAndSlopes) {
    // A key is time, value, slope in and slope out; missing slopes are 0 and the keys may come in
    // any order. Outside the keys the nearest value holds. At 1.25 both slopes are 0, so the curve
    // has covered 0.15625 of the way from 4 to 10: 4.9375.
    const auto curve = FromValue<Curve>(ParseJson("[[2, 10], [0, 0, 0, 4], [1, 4, 4, 0]]", "curve"));
    for (const auto& [time, value] : {std::pair(-1.f, 0.f), {0.25f, 1.f}, {1.25f, 4.9375f}, {1.5f, 7.f}, {3.f, 10.f}})
        EXPECT_FLOAT_EQ(curve.Evaluate(time), value) << time;
    EXPECT_EQ(Curve().Evaluate(1), 0);
    EXPECT_THAT([] { FromValue<Curve>(ParseJson("[[1]]", "curve")); }, support::FailsWith("a key is"));
}

TEST_F(Tweens, StartFromWhereTheNodeIsAfterTheDelayAndEaseOut) {
    const Tween tween = Tween::MoveAnchored(*node, {200, 0}, 1).SetDelay(0.5f).OnComplete(Note("done"));
    tween.OnKill(Note("killed"));
    Quarters(1);
    // Moved during the delay, so the tween must read its start when the delay ends. After one
    // second in all it is halfway, where the default ease gives 0.75: 100 + 0.75 * 100 = 175.
    node->SetAnchoredPosition({100, 0});
    Quarters(3);
    EXPECT_FLOAT_EQ(X(), 175);
    Quarters(3);
    EXPECT_EQ(X(), 200);
    EXPECT_FALSE(tween.IsActive());
    // Killing a completed tween does nothing, so "killed" is not noted.
    tween.Kill();
    EXPECT_THAT(notes, ElementsAre("done"));
}

TEST_F(Tweens, FollowTheirClockAndSpeed) {
    The<Time>().SetScale(0);
    MoveTo(100, 1).Unscaled().SetSpeed(2);
    Tween::Scale(*node, 3, 1);
    Quarters(1);
    // 0.25 s at speed 2 is half of the move, on a clock that ignores the time scale. The scaling
    // tween follows the stopped clock and stays put.
    EXPECT_FLOAT_EQ(X(), 50);
    EXPECT_EQ(node->LocalScale(), Vec3(1));
}

TEST_F(Tweens, JumpInAnArcAndTurnTheShortWay) {
    Tween::JumpAnchored(*node, {100, 20}, 60, 1, 1).SetEase(Ease::Linear);
    Tween::Rotate(*node, {0, 0, 300}, 1).SetEase(Ease::Linear);
    Quarters(2);
    // Halfway, the straight line is at (50, 10) and the arc adds its full height of 60. The turn
    // to 300 goes back by 60 degrees, so half of it is -30, or 330.
    EXPECT_EQ(node->AnchoredPosition(), Vec2(50, 70));
    EXPECT_NEAR(node->LocalEuler().z, 330, 0.01);
    Quarters(2);
    EXPECT_EQ(node->AnchoredPosition(), Vec2(100, 20));
}

TEST_F(Tweens, LoopAloneAndAsSequences) {
    const auto track = [&](const Tween& tween) {
        std::vector<float> xs;
        node->SetAnchoredPosition({});
        // The limit of 8 ends the track of a tween that loops forever. The tween was made before
        // the position is reset, which works because the start is read when it begins to run.
        while (tween.IsActive() && xs.size() < 8) {
            Quarters(1);
            xs.push_back(X());
        }
        tween.Kill();
        return xs;
    };
    const auto twoLegs = [&] { return Tween::Sequence(*node).Append(MoveTo(10, 0.25f)).Append(MoveTo(50, 0.5f)); };
    // A frame that lands on the end of a pass already shows the start of the next, hence 0 in
    // second place. Only the last pass shows its end, 10.
    EXPECT_THAT(track(MoveTo(10, 0.5f).SetLoops(2)), ElementsAre(5, 0, 5, 10));
    EXPECT_THAT(track(MoveTo(10, 0.5f).SetLoops(Tween::Forever, LoopMode::Yoyo)),
                ElementsAre(5, 10, 5, 0, 5, 10, 5, 0));
    EXPECT_THAT(track(twoLegs().SetLoops(2, LoopMode::Yoyo)), ElementsAre(10, 30, 50, 30, 10, 0));
    EXPECT_THAT(track(twoLegs().AppendCall(Note("pass")).SetLoops(2)), ElementsAre(10, 30, 0, 10, 30, 50));
    EXPECT_THAT(notes, ElementsAre("pass", "pass"));
}

TEST_F(Tweens, ASequenceKeepsItsOrderWithinOneLongFrame) {
    // The whole sequence lasts 0.1 + 0.05 + 0.05 = 0.2 s and fits into one step. The call inserted
    // at 0.12 is added last, yet runs during the wait, when the first move has ended at 10 and the
    // second has not begun.
    Tween::Sequence(*node)
        .Append(MoveTo(10, 0.1f).OnComplete(Note("moved")))
        .Join(Tween::Scale(*node, 2, 0.05f))
        .AppendWait(0.05f)
        .Append(MoveTo(30, 0.05f))
        .InsertCall(0.12f, [&] { notes.push_back(fmt::format("at {}", X())); })
        .OnComplete(Note("done"));
    Quarters(1);
    EXPECT_THAT(notes, ElementsAre("moved", "at 10", "done"));
    EXPECT_EQ(X(), 30);
    EXPECT_EQ(node->LocalScale(), Vec3(2));
}

TEST_F(Tweens, ArePausedPlayedAndKilledByTarget) {
    const Ref<Node> controller = Node::Create("Controller");
    const Tween move = MoveTo(100, 1).SetTarget(*controller).OnKill(Note("killed")).OnComplete(Note("done"));
    Tween::PauseAll(*controller);
    Quarters(1);
    EXPECT_TRUE(move.IsActive() && !move.IsPlaying());
    Tween::PlayAll(*controller);
    Tween::Sequence(*controller).Append(Tween::Scale(*node, 2, 1).SetDelay(0.5f)).OnComplete(Note("sequence"));
    Quarters(1);
    // Finds tweens by the node they change, even if their target is the controller. The move stops
    // at 25, and the scaling inside the sequence never starts, but the sequence itself belongs to
    // the controller and completes.
    Tween::KillAll(*node);
    Quarters(8);
    EXPECT_EQ(X(), 25);
    EXPECT_EQ(node->LocalScale(), Vec3(1));
    EXPECT_THAT(notes, ElementsAre("killed", "sequence"));
}

TEST_F(Tweens, EndWithTheirObjectsWhateverACallbackDoes) {
    const Ref<Node> other = Node::Create("Other");
    // Once the first call has destroyed the node, the rest of its sequence and the tween below
    // that targets it must stay silent.
    Tween::Sequence(*node).AppendCall([&] { DestroyNow(node); }).AppendCall(Note("dead owner"));
    Tween::After(*other, 0, Note("dead target")).SetTarget(*node);
    const Tween self = Tween::Sequence(*other);
    self.AppendCall([&] { self.Kill(); }).AppendCall(Note("killed sequence"));
    // Starting 100 tweens from a callback makes the set of tweens grow while it is being updated.
    Tween::After(*other, 0, [&] {
        for (int i = 0; i < 100; ++i)
            Tween::After(*other, 0, nullptr);
        throw Error("callback");
    });
    // Throws on its first update and is ended by that: three steps give a single "setter" error.
    Tween::Progress(*other, 1, [](float) { throw Error("setter"); });
    Tween::After(*other, 0.5f, Note("survivor"));
    Quarters(3);
    EXPECT_THAT(notes, ElementsAre("survivor"));
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("callback"), testing::HasSubstr("setter")));
}

}  // namespace
}  // namespace engine
