/*
 * Plays mouse, touch, wheel and key input into a small UI world and checks how events, buttons,
 * toggles, input fields, scroll views and layout groups respond. A test builds its nodes from JSON
 * with Show, acts through helpers such as Press, MoveTo and Tap, and compares the strings that
 * listeners have left in the notes. TakeNotes also empties them, so a later check sees just what
 * came after it. Typing and Scrolling start from a ready scene, and Layout adds a way to measure
 * one.
 */
#include "engine/render/Clipboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/UiWorld.h"

namespace engine {
namespace {

using namespace support::driver;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

using PointerEvents = support::UiWorld;
using Controls = support::UiWorld;

// The events are queued before a single Step, so a tap shorter than a frame must not get lost. The
// right button adds no second PointerDown, and the last move leaves A, which puts PointerExit at
// the end.
TEST_F(PointerEvents, APressAndAReleaseWithinOneFrameBothCount) {
    Show(R"({"name": "A", "size": 100, "components": {"Image": {}}})");
    Watch("A");
    Input& input = The<Input>();
    input.PushMouseButton(MouseButton::Left, true, Spot("A").point);
    input.PushMouseButton(MouseButton::Left, false, Spot("A").point);
    input.PushMouseButton(MouseButton::Right, true, Spot("A").point);
    input.PushMouseMove({});
    Step();
    EXPECT_THAT(TakeNotes(), ElementsAre("A PointerEnter", "A Select", "A PointerDown", "A PrepareDrag", "A PointerUp",
                                         "A PointerClick", "A PointerExit"));
    EXPECT_TRUE(input.WentDown(MouseButton::Left) && input.WentUp(MouseButton::Left));
    EXPECT_FALSE(input.IsHeld(MouseButton::Left));
    Step();
    EXPECT_FALSE(input.WentDown(MouseButton::Left));
}

// A has neither size nor image: the pointer hits its child Icon, and the events climb to A, where
// the watcher is.
TEST_F(PointerEvents, ADragBeginsAtTheThresholdBubblesAndDrops) {
    Show(
        R"({"name": "A", "position": [-100, 0], "children": [{"name": "Icon", "size": 100, "components": {"Image": {}}}]},
            {"name": "B", "position": [100, 0], "size": 100, "components": {"Image": {}}})");
    const auto kinds = {UiEvent::PointerUp, UiEvent::PointerClick, UiEvent::BeginDrag,
                        UiEvent::Drag,      UiEvent::EndDrag,      UiEvent::Drop};
    Watch("A", kinds);
    Watch("B", kinds);
    Press("Icon");
    MoveTo(Spot("Icon").point + Vec2(9, 0));
    EXPECT_THAT(TakeNotes(), IsEmpty());
    MoveTo("B", 0, 1);
    // Frames without movement add no further Drag, so the list below holds one. After a drag the
    // release is no click, and Drop reaches B between A's PointerUp and EndDrag.
    Step(3);
    Release();
    EXPECT_THAT(TakeNotes(), ElementsAre("A BeginDrag", "A Drag", "A PointerUp", "B Drop", "A EndDrag"));

    Press("Icon");
    MoveTo("B", 0, 1);
    // A cancelled touch still closes the drag with PointerUp and EndDrag, but B gets no Drop
    // although the finger is over it.
    The<Input>().PushTouch(0, TouchPhase::Cancelled, Spot("B").point);
    Step();
    EXPECT_THAT(TakeNotes(), ElementsAre("A BeginDrag", "A Drag", "A PointerUp", "A EndDrag"));

    Press("Icon");
    MoveTo("B", 0, 1);
    // With the dragged node gone, the release has nobody to tell: neither an EndDrag nor a Drop on
    // B may follow.
    Destroy(Find("A"));
    Step();
    Release();
    EXPECT_THAT(TakeNotes(), ElementsAre("A BeginDrag", "A Drag"));
}

TEST_F(PointerEvents, TwoFingersAreTwoPointers) {
    Show(R"({"name": "A", "position": [-100, 0], "size": 100, "components": {"Image": {}}},
            {"name": "B", "position": [100, 0], "size": 100, "components": {"Image": {}}})");
    for (const char* name : {"A", "B"})
        Watch(name, {UiEvent::PointerClick, UiEvent::EndDrag});
    // Finger 0 drags off A while finger 1 rests on B. Their presses must not mix: B is clicked, A
    // ends a drag, and the notes follow the order of release.
    Press("A", 0);
    Press("B", 1);
    MoveTo({0, 0}, 0);
    EXPECT_EQ(The<Input>().Touches().size(), 2u);
    Release(1);
    Release(0);
    EXPECT_THAT(TakeNotes(), ElementsAre("B PointerClick", "A EndDrag"));
}

TEST_F(PointerEvents, HitsComeFrontMostFirstWithCollidersByDistance) {
    Build(R"({"name": "Eye", "components": {"Camera": {}, "PhysicsRaycaster": {}}, "children": [
        {"name": "Box", "position": [0, 0, 10], "components": {"BoxCollider": {}}},
        {"name": "Far", "components": {"Canvas": {"mode": "Camera", "camera": "Eye"}, "Image": {}}}]})");
    // Three images share one spot. Front comes before its earlier sibling Back, Deaf is left out
    // as no raycast target, and the box and the camera's canvas follow after them.
    Show(R"({"name": "Back", "size": 100, "components": {"Image": {}}},
            {"name": "Deaf", "size": 100, "components": {"Image": {"raycastTarget": false}}},
            {"name": "Front", "size": 100, "components": {"Image": {}}})");
    for (const PointerHit& hit : The<EventSystem>().RaycastAll(Spot("Front").point))
        notes.push_back(hit.node->Name());
    EXPECT_THAT(notes, ElementsAre("Front", "Back", "Box", "Far"));
}

TEST_F(Controls, AButtonClicksOnlyWhenReleasedOverItWhileUsable) {
    Show(R"({"name": "Ok", "size": 100, "components": {"Image": {}, "Button": {}, "CanvasGroup": {}}})");
    Button& button = At<Button>("Ok");
    button.onClick.Add(nullptr, Note("click"));
    Press("Ok");
    Run(0.2s);
    EXPECT_NEAR(At<Graphic>("Ok").Tint().r, button.pressedColor.r, 0.01);
    Release();
    // The tap left the button selected, so Enter clicks it as well and makes the second note.
    PressKey(Key::Enter);
    EXPECT_THAT(TakeNotes(), ElementsAre("click", "click"));

    // Four attempts must not click: Enter while an image covers the button, a release away from
    // it, a tap while its group is not interactable, and a tap while the button itself is not.
    const Ref<Node> cover = Show(R"({"size": 300, "components": {"Image": {}}})");
    PressKey(Key::Enter);
    DestroyNow(cover);
    Drag("Ok", {0, 0});
    At<CanvasGroup>("Ok").interactable = false;
    Tap("Ok");
    At<CanvasGroup>("Ok").interactable = true;
    button.SetInteractable(false);
    Tap("Ok");
    EXPECT_THAT(TakeNotes(), IsEmpty());

    button.SetInteractable(true);
    // This listener destroys the button in the middle of its own click, which the event has to
    // survive. The listener added first has already made its note.
    button.onClick.Add(nullptr, [&] { DestroyNow(button.Owner()); });
    Tap("Ok");
    EXPECT_THAT(TakeNotes(), ElementsAre("click"));
}

TEST_F(Controls, AGroupKeepsOneToggleOn) {
    Show(R"({"name": "Group", "components": {"ToggleGroup": {}}, "children": [
        {"name": "A", "position": [-100, 0], "size": 100, "components": {"Image": {}, "Toggle": {"group": "Group"}}},
        {"name": "B", "position": [100, 0], "size": 100, "components": {"Image": {}, "Toggle": {"group": "Group"}}}]})");
    for (const std::string name : {"A", "B"})
        At<Toggle>(name).onValueChanged.Add(nullptr, Note(name));
    // The first tap moves the single choice from A to B, and A hears of it first. The second would
    // leave no toggle on, so it is ignored and adds no note.
    Tap("B");
    Tap("B");
    EXPECT_THAT(TakeNotes(), ElementsAre("A false", "B true"));
    At<ToggleGroup>("Group").allowSwitchOff = true;
    Tap("B");
    EXPECT_FALSE(At<ToggleGroup>("Group").ActiveToggle());
}

class Typing : public support::UiWorld {
protected:
    Typing() {
        Show(R"({"name": "Field", "size": [300, 60], "components": {"Image": {}, "InputField": {"label": "Label"}},
                 "children": [{"name": "Label", "anchors": "stretch", "margins": 0, "components": {"Text": {}}}]})");
        field = At<InputField>("Field");
        field->onEndEdit.Add(nullptr, Note("end"));
        Tap("Field");
    }

    Ref<InputField> field;
};

TEST_F(Typing, EditsByCodePointsUntilEnterEscapeOrATapElsewhere) {
    EXPECT_TRUE(The<Input>().wantsText);
    // The line break is dropped. Left puts the caret before 吗, Backspace removes the whole
    // character 好 rather than one byte, and the tag goes in as plain characters. After Enter the
    // field has lost the focus, so "lost" changes nothing.
    Type("你好\n吗");
    PressKey(Key::Left);
    PressKey(Key::Backspace);
    Type("<b>");
    PressKey(Key::Enter);
    Type("lost");
    EXPECT_FALSE(The<Input>().wantsText);

    Tap("Field");
    // Escape brings back the text from before this edit, so the second note equals the first. The
    // cut text stays on the clipboard for the paste below.
    PressKey(Key::SelectAll);
    PressKey(Key::Cut);
    EXPECT_EQ(field->GetText(), "");
    PressKey(Key::Escape);

    // The field reaches 150 to either side of its centre, so this tap lands 1 inside the left edge
    // and puts the caret at the start. The paste goes in there, and Delete takes the 你 that
    // follows the caret.
    Tap(Spot("Field").point - Vec2(149, 0));
    PressKey(Key::Paste);
    PressKey(Key::Delete);
    Tap({0, 0});
    EXPECT_THAT(notes, ElementsAre("end 你<b>吗", "end 你<b>吗", "end 你<b>吗<b>吗"));
}

TEST_F(Typing, TakesOnlyWhatSuitsTheContent) {
    field->characterLimit = 6;
    // Each type filters the same eleven characters down to six. Integer keeps the leading minus
    // and digits until 6 no longer fits; Decimal also takes the first point but not the second;
    // Alphanumeric drops signs and points; Password takes the first six as they come and shows
    // stars.
    const std::tuple<InputContent, std::string> cases[] = {{InputContent::Integer, "-12345"},
                                                           {InputContent::Decimal, "-1.234"},
                                                           {InputContent::Alphanumeric, "1a2345"},
                                                           {InputContent::Password, "******"}};
    for (const auto& [content, shown] : cases) {
        field->contentType = content;
        field->SetText("-1a.2-.3456");
        EXPECT_THAT(ShownTexts(), ElementsAre(shown));
    }
    // The last case left a password in the field, and copying must not put it on the clipboard.
    PressKey(Key::SelectAll);
    PressKey(Key::Copy);
    EXPECT_EQ(The<Clipboard>().GetText(), "");
}

TEST_F(Typing, ALongTextScrollsWithTheCaret) {
    // These 58 characters are too wide for the field, so the label holds the stretch that fits
    // around the caret: the end after typing, the beginning after Home.
    Type("begin" + std::string(50, '-') + "end");
    EXPECT_THAT(ShownTexts(), ElementsAre(testing::EndsWith("-end")));
    EXPECT_LE(At<Text>("Label").PreferredWidth(), 300);
    PressKey(Key::Home);
    EXPECT_THAT(ShownTexts(), ElementsAre(testing::MatchesRegex("begin-+")));
}

TEST_F(Typing, KeepsFramesComingWhileTheCaretBlinks) {
    Step();
    // Zero asks for the next frame at once; Never means that no further frame is needed. The
    // blinking caret makes the difference.
    EXPECT_EQ(world->SecondsToNextFrame(), 0);
    Run(2s);
    EXPECT_EQ(world->SecondsToNextFrame(), 0);
    PressKey(Key::Enter);
    Run(1s);  // the field's colour fades back
    EXPECT_EQ(world->SecondsToNextFrame(), Never);
}

class Scrolling : public support::UiWorld {
protected:
    Scrolling() {
        Show(R"({"name": "View", "size": 400, "components": {"ScrollView": {"content": "Content", "horizontal": false}},
                 "children": [{"name": "Content", "anchors": "top", "pivot": [0.5, 1], "size": [400, 2400],
                               "components": {"Image": {}, "Button": {}}}]})");
        view = At<ScrollView>("View");
        At<Button>("Content").onClick.Add(nullptr, Note("click"));
    }
    // Zero at the top of the content and 2000 at its end, as 2400 scroll through a view of 400.
    float Y() const { return view->content->AnchoredPosition().y; }

    const Vec2 middle{270, 600};
    Ref<ScrollView> view;
};

TEST_F(Scrolling, FollowsTheFingerCoastsAndSwallowsTheClick) {
    // Of the 160 dragged, 140 reach the content, and the release already adds one frame of
    // coasting. The 80 sideways are ignored because the view scrolls vertically.
    Drag(middle, middle + Vec2(80, 160));
    const float released = Y();
    EXPECT_NEAR(released, 140 + view->velocity.y * FrameTime, 0.01);  // the first step only passes the threshold
    EXPECT_EQ(view->content->AnchoredPosition().x, 0);
    Run(0.2s);
    EXPECT_GT(Y(), released + 50);
    EXPECT_THAT(notes, IsEmpty());

    // A press catches the coasting content, and letting go without a drag must not set it moving
    // again.
    Press(middle);
    const float caught = Y();
    Release();
    Run(0.2s);
    EXPECT_EQ(Y(), caught);
}

TEST_F(Scrolling, SpringsBackOrStopsAtItsEnds) {
    // Pulled beyond its top end, the content gives way by less than the finger moves, then springs
    // back. Clamped content stays at 0 throughout.
    Drag(middle, middle - Vec2(0, 160));
    EXPECT_THAT(Y(), testing::AllOf(testing::Lt(-30), testing::Gt(-100)));
    Run(1s);
    EXPECT_NEAR(Y(), 0, 0.01);

    view->movement = ScrollMovement::Clamped;
    Drag(middle, middle - Vec2(0, 160));
    EXPECT_NEAR(Y(), 0, 0.01);

    view->onValueChanged.Add(nullptr, [this](Vec2 position) { notes.push_back(fmt::format("{:.2f}", position.y)); });
    Run(0.2s);
    // The normalized position counts from the bottom: 0.25 puts Y at 0.75 * 2000 = 1500. The wheel
    // then goes on to the end, reported as 0.00.
    view->SetNormalizedPosition(1, 0.25f);
    EXPECT_NEAR(Y(), 1500, 0.01);
    Step();
    TurnWheel(middle, -100);
    EXPECT_NEAR(Y(), 2000, 0.01);
    EXPECT_THAT(notes, ElementsAre("0.25", "0.00"));
}

TEST_F(Scrolling, KeepsFramesComingWhileItCoastsOrSpringsBack) {
    Step(2);
    EXPECT_EQ(world->SecondsToNextFrame(), Never);
    for (const float drag : {160.0f, -160.0f}) {
        Drag(middle, middle + Vec2(0, drag));
        Run(0.1s);
        EXPECT_EQ(world->SecondsToNextFrame(), 0) << drag;
        Run(10s);
        EXPECT_EQ(world->SecondsToNextFrame(), Never) << drag;
    }
}

class Layout : public support::UiWorld {
protected:
    /// Each active child as "left,top widthxheight", from the group's upper left corner.
    static std::vector<std::string> Places(const Node& group) {
        std::vector<std::string> places;
        for (const Ref<Node> child : group.Children()) {
            const Rect box = RelativeBounds(group, *child);
            if (child->IsActive())
                places.push_back(fmt::format("{},{} {}x{}", RoundToInt(box.x - group.LocalRect().x),
                                             RoundToInt(group.LocalRect().Max().y - box.Max().y), RoundToInt(box.width),
                                             RoundToInt(box.height)));
        }
        return places;
    }
};

TEST_F(Layout, PlacesChildrenAsEachGroupIsSet) {
    // Three active children of 50 with two gaps of 10 take 170, so centred in 400 they start at
    // 115. Padding begins with left, top and right: 10 and 30 leave a width of 360. With
    // controlled widths the first child gets its preferred 100, and the other 300 is shared 1 to 3
    // as 75 and 225.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {R"("HorizontalLayout": {"spacing": 10, "childAlignment": "MiddleCenter"})",
         {"115,125 50x50", "175,125 50x50", "235,125 50x50"}},
        {R"("VerticalLayout": {"padding": [10, 20, 30, 40], "controlWidth": true, "expandWidth": true})",
         {"10,20 360x50", "10,70 360x50", "10,120 360x50"}},
        {R"("HorizontalLayout": {"controlWidth": true})", {"0,0 100x50", "100,0 75x50", "175,0 225x50"}},
        {R"("HorizontalLayout": {"controlWidth": true, "padding": [0, 0, 340, 0]})",
         {"0,0 60x50", "60,0 0x50", "60,0 0x50"}},
        {R"("GridLayout": {"cellSize": [150, 40], "spacing": 5})", {"0,0 150x40", "155,0 150x40", "0,45 150x40"}},
        {R"("GridLayout": {"constraint": "FixedRowCount", "childAlignment": "LowerRight"})",
         {"200,100 100x100", "300,100 100x100", "200,200 100x100"}},
        {R"("GridLayout": {"constraint": "FixedColumnCount", "constraintCount": 0})",
         {"0,0 100x100", "0,100 100x100", "0,200 100x100"}}};
    // Where padding leaves 60, the first child shrinks from 100 towards its minimum of 20 and the
    // flexible ones get nothing. Grid cells of 150 with a gap of 5 fit twice into 400, so the
    // third wraps. A column count of 0 works as 1.
    for (const auto& [component, places] : cases) {
        const Ref<Node> group = Show(R"({"size": [400, 300], "components": {)" + component + R"(}, "children": [
            {"size": 50, "components": {"LayoutElement": {"minSize": 20, "preferredSize": 100}}},
            {"size": 50, "active": false},
            {"size": 50, "components": {"LayoutElement": {"flexibleSize": 1}}},
            {"size": 50, "components": {"LayoutElement": {"flexibleSize": 3}}}]})");
        EXPECT_EQ(Places(*group), places) << component;
    }
}

TEST_F(Layout, NestedGroupsFollowTheirContentAndRestOtherwise) {
    // The fitter replaces the height of 10 by one line of text plus the inner group's Box of 50.
    // The child of 999 ignores the layout and must not count.
    const Ref<Node> list = Show(R"({"size": [300, 10], "components": {
        "VerticalLayout": {"controlWidth": true, "controlHeight": true}, "SizeFitter": {"verticalFit": "PreferredSize"}},
        "children": [
            {"name": "Words", "size": 1, "components": {"Text": {"text": "一行"}}},
            {"size": 1, "components": {"VerticalLayout": {}}, "children": [
                {"name": "Box", "size": 50},
                {"size": 999, "components": {"LayoutElement": {"ignoreLayout": true}}}]}]})");
    const float line = At<Text>("Words").PreferredHeight();
    EXPECT_NEAR(list->Size().y, line + 50, 0.01);
    const auto rebuilds = The<Layouts>().RebuildCount();
    Step(5);
    EXPECT_EQ(The<Layouts>().RebuildCount(), rebuilds);

    At<Text>("Words").SetText("这一句话太长了要折成两行");
    Step();
    EXPECT_NEAR(list->Size().y, 2 * line + 50, 0.01);
    // The change has to climb two levels: Box makes the inner group prefer 80, and that makes the
    // list taller.
    Find("Box").SetSize({50, 80});
    Step();
    EXPECT_NEAR(list->Size().y, 2 * line + 80, 0.01);
    Destroy(Find("Words"));
    Step();
    EXPECT_NEAR(list->Size().y, 80, 0.01);
}

}  // namespace
}  // namespace engine
