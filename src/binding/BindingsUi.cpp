/*
 * Opens the UI to Lua scripts: what is drawn, what is pressed, and the pointer data behind both.
 * The classes form chains in which each link adds only its own members, so an Image also has the
 * color of Graphic and the enabled flag of Component. Component itself is bound with the scene,
 * which therefore has to come first.
 */
#include "binding/Class.h"
#include "binding/Module.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace binding {
namespace {

using namespace engine;

void BindGraphics(LuaState& lua) {
    Class<Canvas>(lua, "Canvas")
        .Base<Component>()
        .Property<&Canvas::SortingOrder, &Canvas::SetSortingOrder>("sortingOrder");

    // Alpha goes through a setter, while the two flags are plain fields that a script writes
    // directly.
    Class<CanvasGroup>(lua, "CanvasGroup")
        .Base<Component>()
        .Property<&CanvasGroup::Alpha, &CanvasGroup::SetAlpha>("alpha")
        .Field<&CanvasGroup::interactable>("interactable")
        .Field<&CanvasGroup::blocksRaycasts>("blocksRaycasts");

    Class<Graphic>(lua, "Graphic")
        .Base<Component>()
        .Property<&Graphic::GetColor, &Graphic::SetColor>("color")
        .Property<&Graphic::GetMaterial, &Graphic::SetMaterial>("material")
        .Field<&Graphic::raycastTarget>("raycastTarget");

    Class<Image>(lua, "Image")
        .Base<Graphic>()
        .Property<&Image::GetSprite, &Image::SetSprite>("sprite")
        .Property<&Image::FillAmount, &Image::SetFillAmount>("fillAmount")
        .Method<&Image::SetNativeSize>("SetNativeSize");

    Class<RawImage>(lua, "RawImage").Base<Graphic>().Property<&RawImage::GetTexture, &RawImage::SetTexture>("texture");

    // Text is the engine's UI class here. Bindings.cpp uses the same name for a string view, so
    // this binding would mean something else if it were moved there. The preferred sizes have no
    // setter.
    Class<Text>(lua, "Text")
        .Base<Graphic>()
        .Property<&Text::GetText, &Text::SetText>("text")
        .Property<&Text::FontSize, &Text::SetFontSize>("fontSize")
        .Property<&Text::PreferredWidth>("preferredWidth")
        .Property<&Text::PreferredHeight>("preferredHeight");
}

// Selectable holds the interactable switch for the three controls below it, which add their value
// and their event. A new control that can be disabled should take it as its base.
void BindControls(LuaState& lua) {
    Class<Selectable>(lua, "Selectable")
        .Base<Component>()
        .Property<&Selectable::IsInteractable, &Selectable::SetInteractable>("interactable");

    Class<Button>(lua, "Button").Base<Selectable>().Event<&Button::onClick>("onClick");

    Class<Toggle>(lua, "Toggle")
        .Base<Selectable>()
        .Property<&Toggle::IsOn, &Toggle::SetOn>("isOn")
        .Event<&Toggle::onValueChanged>("onValueChanged");

    Class<InputField>(lua, "InputField")
        .Base<Selectable>()
        .Property<&InputField::GetText, &InputField::SetText>("text")
        .Event<&InputField::onEndEdit>("onEndEdit");
}

// PointerEvent is the one class here with a constructor, so a script can make an event and fill in
// its pointer, position and delta. The press position and the hit remain read-only even on an
// event that a script made.
void BindPointers(LuaState& lua) {
    Class<PointerHit>(lua, "PointerHit")
        .ReadOnly<&PointerHit::node>("node")
        .ReadOnly<&PointerHit::distance>("distance");

    Class<PointerEvent>(lua, "PointerEvent")
        .Constructor<>()
        .Field<&PointerEvent::pointer>("pointer")
        .Field<&PointerEvent::position>("position")
        .Field<&PointerEvent::delta>("delta")
        .ReadOnly<&PointerEvent::pressPosition>("pressPosition")
        .ReadOnly<&PointerEvent::hit>("hit");

    Class<Touch>(lua, "Touch").ReadOnly<&Touch::finger>("finger").ReadOnly<&Touch::position>("position");
    // Each read asks the input service again, so a script that loops over the touches should keep
    // the list in a local.
    Class<>(lua, "Input").StaticProperty("touches", [] { return The<Input>().Touches(); });

    Enum<UiEvent>(lua, "UiEvent");
    Class<EventTrigger>(lua, "EventTrigger").Base<Component>().Method<&EventTrigger::AddEntry>("AddEntry");
    // The dot is part of the name given to the binding. Unlike PointerEvent, an entry gets no
    // constructor.
    Class<EventTrigger::Entry>(lua, "EventTrigger.Entry").Event<&EventTrigger::Entry::callback>("callback");

    // The hits are appended to the list, front-most first.
    Class<>(lua, "EventSystem").Function("RaycastAll", [](Vec2 point, const LuaTable& list) {
        // The list is not cleared first: a list holding 2 hits that is passed again for a point
        // with 3 ends up with 5. A script that reuses one has to empty it itself.
        for (const PointerHit& hit : The<EventSystem>().RaycastAll(point))
            list.Append(Value::Box(hit));
    });
}

}  // namespace

// Graphics and controls bind their own bases, Graphic and Selectable, ahead of the classes built
// on them.
void detail::BindUi(LuaState& lua) {
    BindGraphics(lua);
    BindControls(lua);
    BindPointers(lua);
}

}  // namespace binding
