/*
 * Runs colliders in a small world and checks what they report: contacts between pairs, ray hits
 * and mouse presses. The tests place nodes built from JSON, step the world so that physics and
 * input take effect, and then compare the notes a Feeler collected. Rays are the exception, as
 * they are asked of Physics directly without a step. Flat and solid colliders do not touch each
 * other, yet the mouse picks among both.
 */
#include "engine/core/Strings.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "support/World.h"

namespace {

using namespace engine;
using testing::ElementsAre;

struct Feeler : Component, ContactHandler, MouseHandler {
    // A note equal to the one before it is dropped, so a contact that stays for several frames
    // leaves a single "stay". The stage serves as an index, so the words must follow the order of
    // its values.
    void OnContact(const Contact& contact) override {
        const std::string note =
            fmt::format("{} {}", std::array{"enter", "stay", "exit"}[static_cast<int>(contact.stage)],
                        contact.trigger ? "overlap" : "collision");
        if (felt.empty() || felt.back() != note)
            felt.push_back(note);
        // Kept even when the note was dropped, so this is the latest contact.
        last = contact;
    }
    // Mouse notes are not merged: a second frame of dragging would add a second "drag".
    void OnMouseDown() override { felt.emplace_back("down"); }
    void OnMouseDrag() override { felt.emplace_back("drag"); }
    void OnMouseUp() override { felt.emplace_back("up"); }

    std::vector<std::string> felt;
    Contact last;
};

class Colliders : public support::World {
protected:
    // The fields go inside the component's braces as bare JSON members, such as "size": [1, 1, 4];
    // left empty, the component keeps its defaults.
    Ref<Node> Place(std::string_view component, Vec3 position, std::string_view fields = "") {
        const Ref<Node> node =
            Build(fmt::format(R"({{"name": "n", "components": {{"{}": {{{}}}}}}})", component, fields));
        node->SetPosition(position);
        return node;
    }
};

TEST_F(Colliders, ContactsBeginLastAndEnd) {
    const std::pair<const char*, const char*> kinds[] = {
        {"BoxCollider", "BoxCollider"},        {"SphereCollider", "BoxCollider"},
        {"BoxCollider", "SphereCollider"},     {"BoxCollider2D", "BoxCollider2D"},
        {"CircleCollider2D", "BoxCollider2D"}, {"CircleCollider2D", "CircleCollider2D"},
    };
    for (const auto& [ownKind, otherKind] : kinds) {
        SCOPED_TRACE(fmt::format("{} and {}", ownKind, otherKind));
        const Ref<Feeler> feeler = Place(ownKind, {0, 0, 0})->Add<Feeler>();
        // With shapes one unit across, the half widths add up to 1, which leaves a gap of 0.1.
        // Scaling this one by 1.5 makes it 0.5 + 0.75 = 1.25, so they overlap.
        const Ref<Node> other = Place(otherKind, {1.1f, 0, 0});
        // Sits right on the feeler but is of the other dimension, so it must not add a note.
        const Ref<Node> stranger = Place(Contains(ownKind, "2D") ? "BoxCollider" : "BoxCollider2D", {0, 0, 0});
        Step(3);
        EXPECT_THAT(feeler->felt, ElementsAre());

        other->SetLocalScale(1.5f);
        Step(4);
        EXPECT_TRUE(feeler->last.collision.collider == other->Get<Collider>());
        // The other collider lies towards positive x, so the normal points from it back to the
        // feeler.
        EXPECT_NEAR(feeler->last.collision.normal.x, -1, 0.01);
        other->SetActive(false);
        Step(2);
        // Changed while the node is inactive, after the collision has ended, so the next contact
        // is an overlap from its start.
        other->Get<Collider>()->isTrigger = true;
        other->SetActive(true);
        Step(4);
        // Destroying a node must end its contact just as hiding it did.
        DestroyNow(other);
        Step(2);
        EXPECT_THAT(feeler->felt, ElementsAre("enter collision", "stay collision", "exit collision", "enter overlap",
                                              "stay overlap", "exit overlap"));
        DestroyNow(feeler->Owner());
        DestroyNow(stranger);
    }
}

TEST_F(Colliders, ARayFindsTheNearestOnItsLayers) {
    const Ref<Node> far = Place("BoxCollider", {0, 0, 5000}, R"("size": [1, 1, 4])");
    Place("SphereCollider", {0, 0, 10})->SetLayer(3);
    Place("SphereCollider", {0, 0, 2})->SetLayer(2);
    const Physics& physics = The<Physics>();
    // The direction has length 2, yet distances are in world units: the sphere at 10 with radius
    // 0.5 is hit at 9.5. The nearer sphere on layer 2 is passed over by default.
    const Ray ray{{}, {0, 0, 2}};

    EXPECT_NEAR(physics.Raycast(ray).distance, 9.5, 0.01);
    // This mask leaves out both spheres, so the ray reaches the box, whose near face is at 5000 -
    // 4 / 2 = 4998.
    const RaycastHit hit = physics.Raycast(ray, 1e9f, 1);
    EXPECT_TRUE(hit.collider == far->Get<Collider>());
    EXPECT_NEAR(hit.point.z, 4998, 0.01);
    EXPECT_NEAR(hit.normal.z, -1, 0.01);
    EXPECT_FALSE(physics.Raycast(ray, 9).collider);
    // A ray without a direction hits nothing.
    EXPECT_FALSE(physics.Raycast({{}, {}}).collider);
}

TEST_F(Colliders, TheMousePressesWhatTheCameraSees) {
    Build(R"({"name": "c", "position": [0, 0, -10], "components": {"Camera": {"orthographic": true}}})");
    const Ref<Feeler> front = Place("BoxCollider2D", {0, 0, -1})->Add<Feeler>();
    const Ref<Feeler> behind = Place("BoxCollider", {0, 0, 1})->Add<Feeler>();
    // The first point misses both colliders and must leave no note; the second is the middle of
    // the screen, where both lie and the one nearer the camera wins.
    for (const Vec2& point : {Vec2(5, 5), The<Screen>().Size() / 2.0f}) {
        The<Input>().PushMouseButton(MouseButton::Left, true, point);
        // Two frames with the button held give one "down" and one "drag".
        Step(2);
        // Released at another point than it was pressed, yet the collider that took the press
        // still gets the "up".
        The<Input>().PushMouseButton(MouseButton::Left, false, {});
        Step();
    }
    EXPECT_THAT(front->felt, ElementsAre("down", "drag", "up"));
    EXPECT_THAT(behind->felt, ElementsAre());
}

}  // namespace
