/*
 * Shows a console window over the game with the log, the frame rate and a few controls. Entries
 * are collected from `OnEnable` to `OnDisable`, whether or not the window is open. Each update
 * either draws the window from the fields or destroys it; the buttons, the toggle and the drag
 * merely change those fields, and the next `Draw` shows the result.
 */
#include "host/startup/DebugerGUI.h"

#include "engine/assets/Assets.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "host/base/ProjectSetting.h"

namespace host {

using namespace engine;

namespace {

#ifdef EnableLog
// Switches on the toggle key, the opening gestures and the frame rate count together.
constexpr bool OpensByGesture = true;
#else
constexpr bool OpensByGesture = false;
#endif

std::string_view ColorOf(LogLevel type) {
    switch (type) {
        case LogLevel::Info: return "#00ff00";
        case LogLevel::Warning: return "#ffeb04";
        case LogLevel::Error: return "#ff0000";
        case LogLevel::Exception: return "#ff00ff";
    }
    // Reached only by a value outside the enumeration; with no default case, a compiler can warn
    // when a new level is left out.
    return "#ffffff";
}

}  // namespace

void DebugerGUI::Describe(TypeBuilder<DebugerGUI>& type) {
    type.Base<Component>()
        .Field("toggleKey", &DebugerGUI::toggleKey)
        .Field("StackLog", &DebugerGUI::StackLog)
        .Field("restrictLogCount", &DebugerGUI::restrictLogCount)
        .Field("shakeToOpen", &DebugerGUI::shakeToOpen)
        .Field("FontSize", &DebugerGUI::FontSize)
        .Field("ScrollbarSize", &DebugerGUI::ScrollbarSize)
        .Field("shakeAcceleration", &DebugerGUI::shakeAcceleration)
        .Field("maxLogs", &DebugerGUI::maxLogs);
}

// With a margin of 20 on a 1280 by 720 screen the window is 1240 by 680. The size is taken once,
// here; afterwards only a drag alters the rectangle, by moving it.
DebugerGUI::DebugerGUI() : windowRect(Rect::Between(Vec2(margin), The<Screen>().Size() - margin)) {}

void DebugerGUI::OnEnable() {
    timePassed = 0;
    The<Logger>().onEntry.Add<&DebugerGUI::HandleLog>(this);
    if (OpensByGesture)
        The<Input>().onFrame.Add(this, [this](const std::vector<InputEvent>& events) {
            // An odd number of key presses in a frame flips the window; two cancel each other out.
            visible ^= std::ranges::count(events, toggleKey, &InputEvent::text) % 2 != 0;
        });
}

void DebugerGUI::OnDisable() {
    The<Logger>().onEntry.RemoveOwnedBy(*this);
    The<Input>().onFrame.RemoveOwnedBy(*this);
    Destroy(_canvas);
}

// The font size is written into the text on arrival, so a later change of `FontSize` affects only
// new entries.
void DebugerGUI::HandleLog(const LogEntry& entry) {
    const auto sized = [this](const std::string& text) { return fmt::format("<size={}>{}</size>", FontSize, text); };
    logs.push_back({sized(entry.message), sized(entry.stackTrace), entry.level});
    // A loop, because `maxLogs` may have been lowered by more than one since the last entry. The
    // check for an empty list ends it even when `maxLogs` is negative.
    while (restrictLogCount && !logs.empty() && std::ssize(logs) > maxLogs)
        logs.pop_front();
}

void DebugerGUI::OnUpdate() {
    if (OpensByGesture) {
        WatchGestures();
        MeasureFrameRate();
    }
    if (visible && ProjectSetting::instance().debug)
        Draw();
    else
        Destroy(_canvas);
}

double DebugerGUI::SecondsToNextUpdate() const {
    // Counting the canvas as well asks for one more update after `visible` turns false, and that
    // update destroys the window.
    return visible || _canvas ? 0 : Never;
}

void DebugerGUI::WatchGestures() {
    const Vec3 acceleration = The<Device>().acceleration;
    // Gestures can only open the window, so lifting the fingers does not close it. The squared
    // length is compared, which spares a root: a `shakeAcceleration` of 100 stands for a length
    // above 10.
    visible |=
        The<Input>().Touches().size() >= 3 || (shakeToOpen && glm::dot(acceleration, acceleration) > shakeAcceleration);
}

void DebugerGUI::MeasureFrameRate() {
    ++m_FrameCount;
    timePassed += The<Time>().UnscaledDelta();
    // The average over the period, after which both counters start again: 31 frames in 0.52
    // seconds give about 59.6. Unscaled time keeps slow motion in the game from distorting it.
    if (timePassed > fpsMeasuringDelta)
        m_FPS = static_cast<float>(std::exchange(m_FrameCount, 0)) / std::exchange(timePassed, 0);
}

void DebugerGUI::MakeWindow() {
    _canvas = The<Assets>().Load<Template>("templates/ui/Console")->Create();
    Node& window = *_canvas->Find("Window");
    window.Get<EventTrigger>()->AddEntry(UiEvent::Drag)->callback.Add(this, [this](const PointerEvent& drag) {
        windowRect.x += drag.delta.x;
        // `windowRect.y` grows downwards and the drag's y upwards. A drag of 10 up lowers y by 10,
        // and `Draw` negates it again, so the window rises by 10.
        windowRect.y -= drag.delta.y;
    });
    window.GetAt<Button>("Clear")->onClick.Add(this, [this] { logs.clear(); });
    window.GetAt<Button>("Stack")->onClick.Add(this, [this] { StackLog = !StackLog; });
    window.GetAt<Button>("Close")->onClick.Add(this, [this] { visible = false; });
    // The window is built anew each time it opens, so the toggle takes its state from the field,
    // and does so before the listener is attached.
    window.GetAt<Toggle>("Collapse")->SetOn(collapse);
    window.GetAt<Toggle>("Collapse")->onValueChanged.Add(this, [this](bool on) { collapse = on; });

    const Ref<Text> hint = window.GetAt<Text>("Hint");
    for (const auto& [control, tooltip] :
         {std::pair{"Clear", "清空打印信息."}, {"Close", "关闭打印面板."}, {"Collapse", "隐藏重复信息."}}) {
        const Ref<EventTrigger> hover = window.Find(control)->Add<EventTrigger>();
        // `text = tooltip` copies the pointer out of the temporary list, which is gone after the
        // loop; the literal it points to lasts as long as the program.
        hover->AddEntry(UiEvent::PointerEnter)->callback.Add(hint, [hint, text = tooltip](auto&) {
            hint->SetText(text);
        });
        hover->AddEntry(UiEvent::PointerExit)->callback.Add(hint, [hint](auto&) { hint->SetText(""); });
    }
}

void DebugerGUI::Draw() {
    if (!_canvas)
        MakeWindow();
    Node& window = *_canvas->Find("Window");
    window.SetAnchoredPosition({windowRect.x, -windowRect.y});
    window.SetSize(windowRect.Size());
    window.GetAt<Text>("Title")->SetText(fmt::format("{}当前帧数：{}", windowTitle, m_FPS));

    const Ref<Text> lines = window.GetAt<Text>("List/Lines");
    lines->SetText(Listing());
    // The text must be set first, as its height depends on it. The width leaves a strip free for
    // the thumb.
    lines->Owner().SetSizeDelta({-ScrollbarSize, lines->PreferredHeight()});
    scrollPosition = window.GetAt<ScrollView>("List")->NormalizedPosition();
    Node& thumb = *window.Find("List/Thumb");
    thumb.SetAnchors({1, Clamp01(scrollPosition.y)});
    // With the pivot equal to the anchor, the thumb stays inside the list at both ends: it hangs
    // from the top at 1 and stands on the bottom at 0.
    thumb.SetPivot(thumb.AnchorMin());
    thumb.SetSize(Vec2(ScrollbarSize));
}

std::string DebugerGUI::Listing() const {
    std::string listing;
    const Log* previous = nullptr;
    for (const Log& log : logs) {
        // Collapsing compares an entry with the one directly before it, by message alone: A, A, B,
        // A is listed as A, B, A.
        if (!collapse || !previous || previous->message != log.message)
            listing += fmt::format("<color={}>{}{}</color>\n", ColorOf(log.type), log.message,
                                   StackLog ? "\n" + log.stackTrace : "");
        previous = &log;
    }
    return listing;
}

}  // namespace host
