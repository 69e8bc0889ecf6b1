/*
 * Drives small controls, pointer helpers and their Lua bindings with simulated touches on nodes
 * built from JSON. A test shows a tree, hooks up callbacks that write lines into the shared notes,
 * moves pointer and time on, then compares the lines. Their order matters, so an expectation fixes
 * the sequence of handlers too. TakeNotes hands over the lines so far and starts afresh, which
 * lets a test check one stage at a time.
 */
#include "WidgetWorld.h"
#include "binding/Module.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvases.h"
#include "support/Scripts.h"
#include "widgets/ui/PointerHelpers.h"
#include "widgets/ui/Switches.h"

namespace widgets {
namespace {

using namespace engine;
using namespace support::driver;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

using SmallControls = WidgetWorld;
using PointerHelpers = WidgetWorld;

// Two taps bring the value to true and back although the button is not interactable.
// SetValue(false) then sets what is already set and is still reported, hence the third line.
TEST_F(SmallControls, ARadioButtonFlipsAndShowsOneOption) {
    Show(R"({"name": "Radio", "size": 100, "children": [{"name": "Yes"}, {"name": "No"}], "components": {
        "Image": {}, "RadioButton": {"trueOption": "Yes", "falseOption": "No", "interactable": false}}})");
    RadioButton& radio = At<RadioButton>("Radio");
    radio.OnValueChanged = [&](bool value) {
        Note("value")(value, radio.TrueOption()->IsActive(), radio.FalseOption()->IsActive());
    };
    EXPECT_FALSE(radio.TrueOption()->IsActive());
    Tap("Radio");
    Tap("Radio");
    radio.SetValue(false);
    EXPECT_THAT(notes, ElementsAre("value true true false", "value false false true", "value false false true"));
}

TEST_F(SmallControls, TabsShowThePageOfTheOneThatIsOn) {
    Show(R"({"name": "Tabs", "components": {"TabGroup": {}}, "children": [
        {"name": "A", "position": [-100, 0], "size": 100, "components": {
            "Image": {}, "Tab": {"isOn": true, "group": "Tabs", "targetPage": "PageA"}}},
        {"name": "B", "position": [100, 0], "size": 100,
         "components": {"Tab": {"group": "Tabs", "targetPage": "PageB", "isChangeActive": true, "targetGraphic": "Off",
                                "checkMark": "On"}},
         "children": [{"name": "Off", "size": 100, "components": {"Image": {}}},
                      {"name": "On", "size": 100, "components": {"Image": {}}}]},
        {"name": "PageA"}, {"name": "PageB"}]})");
    // Joins the names of the active nodes in list order, as the scene's Find passes over inactive
    // ones: PageAOff means that PageB and On are hidden.
    const auto active = [] {
        std::string names;
        for (const std::string name : {"PageA", "PageB", "Off", "On"})
            names += The<Scene>().Find(name) ? name : "";
        return names;
    };
    EXPECT_EQ(active(), "PageAOff");
    // The second tap meets a tab that is already on and must not switch it off.
    for (int click = 0; click < 2; ++click) {
        Tap("B");
        EXPECT_EQ(active(), "PageBOn");
        EXPECT_EQ(At<TabGroup>("Tabs").CurrentActivityPage, &Find("PageB"));
    }
}

// Losing 0.075 in five steps makes 0.015 a step. The way back is slower: the same 0.075 is
// regained in the eighth step but not yet in the seventh, so about 0.01 a step.
TEST_F(SmallControls, APressedButtonShrinksByFixedSteps) {
    const Ref<Node> button = Show(R"({"size": 100, "components": {"Image": {}, "UIBtnScaleEffect": {}}})");
    const auto scale = [&] { return button->LocalScale().x; };
    Press(button);
    Step(5);
    EXPECT_NEAR(scale(), 0.925, 1e-4);
    Release();
    Step(7);
    EXPECT_LT(scale(), 1);
    Step();
    EXPECT_EQ(scale(), 1);

    Press(button);
    Step(10);
    EXPECT_EQ(scale(), 0.85f);
    // Deactivating the button while it is held must restore its size at once, or it would come
    // back shrunk.
    button->SetActive(false);
    EXPECT_EQ(scale(), 1);
}

// The second node covers the same square and, being later, lies on top. Without CSetUIOrder it
// would take the tap and Lifted would note nothing.
TEST_F(SmallControls, AnOrderOfItsOwnLiftsANodeAboveLaterOnes) {
    Show(R"({"name": "Lifted", "size": 100, "components": {"Image": {}, "CSetUIOrder": {}}},
            {"size": 100, "components": {"Image": {}}})");
    Watch("Lifted", {UiEvent::PointerClick});
    Tap("Lifted");
    EXPECT_THAT(notes, ElementsAre("Lifted PointerClick"));
}

// A lies over B and B over C, so a tap on A reaches the others through relays alone. With a relay
// on B too, C notes press and click before B does, while Submit arrives at B first. Even when both
// relays pass to all, C is expected to hear an event once, not from A and again from B.
TEST_F(PointerHelpers, StackedRelaysHandAnEventToEachObjectOnce) {
    const std::string once = R"("ClickPassDown": {})";
    const std::string toAll = R"("ClickPassDown": {"PassOnce": false})";
    // UIPassEvent hands on no Submit and logs the receiver's name as an error: B from A, then C
    // from B.
    const std::string logging = R"("UIPassEvent": {})";
    const std::string none = R"("CanvasGroup": {})";
    using Texts = std::vector<std::string>;
    const std::tuple<std::string, std::string, Texts, Texts> cases[] = {
        {once, none, {"B PointerDown", "B Submit", "B PointerClick"}, {}},
        {toAll,
         none,
         {"B PointerDown", "C PointerDown", "B Submit", "C Submit", "B PointerClick", "C PointerClick"},
         {}},
        {once,
         once,
         {"C PointerDown", "B PointerDown", "B Submit", "C Submit", "C PointerClick", "B PointerClick"},
         {}},
        {toAll,
         toAll,
         {"C PointerDown", "B PointerDown", "B Submit", "C Submit", "C PointerClick", "B PointerClick"},
         {}},
        {logging,
         logging,
         {"C PointerDown", "B PointerDown", "C PointerClick", "B PointerClick"},
         {"B", "C", "B", "C", "B", "C"}}};
    for (const auto& [top, middle, events, errors] : cases) {
        SCOPED_TRACE(top + " over " + middle);
        const Ref<Node> bottom = Show(fmt::format(R"({{"name": "C", "size": 100, "components": {{"Image": {{}}}}}},
            {{"name": "B", "size": 100, "components": {{"Image": {{}}, {}}}}},
            {{"name": "A", "size": 100, "components": {{"Image": {{}}, {}}}}})",
                                                  middle, top));
        for (const char* name : {"B", "C"})
            Watch(name, {UiEvent::PointerDown, UiEvent::Submit, UiEvent::PointerClick});
        Tap("A");
        EXPECT_EQ(TakeNotes(), events);
        EXPECT_EQ(TakeErrors(), errors);
        // Removes the whole tree, or the next case would find older nodes named A, B and C among
        // its own.
        DestroyNow(bottom->Root());
    }
}

TEST_F(PointerHelpers, ALongPressSwallowsItsClick) {
    const Ref<Node> node = Show(R"({"size": 100, "components": {"Image": {}, "UIPointerLongPress": {}}})");
    UIPointerLongPress& press = *node->Get<UIPointerLongPress>();
    press.onLongPress.Add(nullptr, Note("long"));
    press.onClick.Add(nullptr, Note("click"));
    press.onUp.Add(nullptr, Note("up"));
    // The hold of 0.9 s ends in up and click. The one of 2.5 s notes long while still held, and
    // its release gives up alone.
    for (const auto held : {0.9s, 2.5s}) {
        Press(node);
        Run(held);
        Release();
    }
    Press(node);
    // Leaving the node calls off the long press, so the two seconds that follow add no line.
    MoveTo({0, 0});
    Run(2s);
    EXPECT_THAT(notes, ElementsAre("up", "click", "long", "up"));
}

TEST_F(PointerHelpers, WatchersReportRawPressesAndForwardEvents) {
    const Ref<Node> node =
        Show(R"({"size": 100, "components": {"Image": {}, "PassMouse": {}, "UIEventListener": {}}})");
    node->Get<UIEventListener>()->OnMouseEndDrag = [&](const PointerEvent& event) { Note("end")(event.position.y); };
    Drag(node, {0, 7});
    EXPECT_THAT(TakeNotes(), ElementsAre("end 7"));

    // These presses lie near the screen's corner, outside the node, and are reported all the same.
    // One held pointer gives a single note over five steps; with a second one down, notes keep
    // coming.
    node->Get<PassMouse>()->PassMouseEvent().Add(nullptr, Note("press"));
    Press({1, 1});
    Step(5);
    EXPECT_EQ(TakeNotes().size(), 1u);
    Press({2, 2}, 1);
    Step(9);
    EXPECT_EQ(TakeNotes().size(), 10u);
}

class WidgetScripts : public WidgetWorld {
protected:
    // The initializer of lua runs before this body, so the state exists when the bindings are
    // added.
    WidgetScripts() {
        binding::BindEngine(*lua);
        Bind(*lua);
    }
    std::string Evaluate(std::string_view code) { return support::Evaluate(*lua, code); }

    std::shared_ptr<binding::LuaState> lua = binding::LuaState::Create();
};

TEST_F(WidgetScripts, AskWhetherAPointIsOverTheInterface) {
    EXPECT_EQ(Evaluate("return InputExtension.IsMouseRaycastUI()"), "false");
    Show(R"({"name": "panel", "size": 300, "components": {"Image": {}}},
            {"name": "btn_ok", "size": 100, "components": {"Image": {}}})");
    Press("btn_ok");
    // The text names a hit that does not count. With "btn" the topmost hit, btn_ok, is dropped and
    // the panel beneath it does not step in; with "panel" the hit on btn_ok still counts.
    EXPECT_EQ(Evaluate(R"(local ask, touch = InputExtension, Input.touches[1]
        return ask.IsMouseRaycastUI(), ask.IsMouseRaycastUI("btn"), ask.IsRaycastUI(touch), ask.IsRaycastUI(touch, "btn"),
               ask.Raycast(touch.position, "panel"), ask.Raycast({x = 1, y = 1}, ""))"),
              "true false true false true false");
    for (const std::string name : {"IsRaycastUI", "IsMouseRaycastUI"})
        EXPECT_THAT([&] { Evaluate("InputExtension." + name + "(1, 2, 3)"); },
                    support::FailsWith("invalid arguments to method: InputExtension." + name));

    // The collider is a narrow column before the camera's canvas. At x = 270 the ray meets it
    // first, so the point is not over the interface; at x = 9 it passes beside it and reaches the
    // image. Both points are below the panel, which ends at y = 450.
    Build(R"({"name": "Eye", "components": {"Camera": {}, "PhysicsRaycaster": {}}, "children": [
        {"position": [0, 0, 10], "components": {"BoxCollider": {"size": [1, 20, 1]}}},
        {"components": {"Canvas": {"mode": "Camera", "camera": "Eye"}, "Image": {}}}]})");
    EXPECT_EQ(
        Evaluate(R"(return InputExtension.Raycast({x = 270, y = 9}, ""), InputExtension.Raycast({x = 9, y = 9}, ""))"),
        "false true");
}

TEST_F(WidgetScripts, DriveLinesAndLinks) {
    Show(R"({"name": "Line", "size": 100, "components": {"UILineRenderer": {"raycastTarget": false}}},
            {"name": "Old", "size": 9, "components": {"RichText": {}}},
            {"name": "Words", "size": 100, "components": {"RichText": {"alignment": "MiddleCenter"}}})");
    const binding::LuaTable globals(lua->Global("_G"));
    globals.Set("line", Ref<Object>(At<Graphic>("Line")));
    globals.Set("old", Ref<Object>(At<Graphic>("Old")));
    globals.Set("words", Ref<Object>(At<Graphic>("Words")));
    // Points are screen positions: (270, 600) is the line's own origin, and a width of 10 spreads
    // 5 to both sides, which gives the bounds (0, -5, 100, 10). The single point and the nil after
    // it must leave that line unchanged.
    Evaluate(R"(line:SetWidth(10)
                line:DrawLine({{x = 270, y = 600}, {x = 370, y = 600}})
                line:DrawLine({{x = 0, y = 0}})
                line:DrawLine(nil)
                words.text = "<a=shop>国</a>"
                old.onHrefClick:AddListener(function(name) clicked = name end)
                words.onHrefClick = old.onHrefClick)");
    Tap("Words");
    EXPECT_EQ(At<Graphic>("Line").Mesh().Bounds(), (Rect{0, -5, 100, 10}));
    EXPECT_EQ(Evaluate("return clicked, words.preferredWidth, RichText.ReplaceSpace(' ')"),
              "shop 36 <color=#00000000>.</color>");
}

}  // namespace
}  // namespace widgets
