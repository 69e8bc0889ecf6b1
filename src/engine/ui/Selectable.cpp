/*
 * Shows the state of a control on its target graphic, as a tint or as a sprite. The handlers only
 * set flags; `CurrentState` derives the state from them afresh, and `Show` applies it. Changes by
 * pointer fade, while enabling, disabling and a new target take effect at once. Selection itself
 * is kept by the `EventSystem`, so a control that is disabled has to give it up there.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace engine {

void Selectable::Describe(TypeBuilder<Selectable>& type) {
    type.Base<Component>()
        .Field("interactable", &Selectable::_interactable)
        .Field("targetGraphic", &Selectable::_targetGraphic)
        .Field("transition", &Selectable::transition)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("fadeDuration", &Selectable::fadeDuration)
        .Field("highlightedSprite", &Selectable::highlightedSprite)
        .Field("pressedSprite", &Selectable::pressedSprite)
        .Field("disabledSprite", &Selectable::disabledSprite)
        .Message<&Selectable::SetInteractable>("SetInteractable");
}

void Selectable::SetInteractable(bool interactable) {
    // The new value is stored even while the component is inactive; `OnEnable` shows it later.
    if (std::exchange(_interactable, interactable) == interactable || !IsActiveAndEnabled())
        return;
    if (!interactable && The<EventSystem>().Selected() == &Owner())
        The<EventSystem>().Select(nullptr);
    Show(CurrentState(), fadeDuration);
}

bool Selectable::IsUsable() const {
    return IsActiveAndEnabled() && _interactable && CanvasGroup::AllowsInteraction(Owner());
}

Ref<Graphic> Selectable::TargetGraphic() const {
    return _targetGraphic ? _targetGraphic : Owner().Get<Graphic>();
}

void Selectable::SetTargetGraphic(Ref<Graphic> graphic) {
    // Must come before the assignment, or the old graphic would keep the look of the last state.
    Show(State::Normal, 0);
    _targetGraphic = graphic;
    if (IsActiveAndEnabled())
        Show(CurrentState(), 0);
}

void Selectable::Select() {
    The<EventSystem>().Select(Owner());
}

void Selectable::OnEnable() {
    Show(CurrentState(), 0);
}

void Selectable::OnDisable() {
    // The exit and the release may not arrive while disabled, and old flags would show up again on
    // enabling.
    _hovered = _pressed = false;
    Show(State::Normal, 0);
    if (EventSystem* events = Engine::Current().Find<EventSystem>(); events && events->Selected() == &Owner())
        events->Select(nullptr);
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    _hovered = true;
    Show(CurrentState(), fadeDuration);
}

void Selectable::OnPointerExit(const PointerEvent&) {
    // `_pressed` stays, so coming back before the release shows the pressed look again.
    _hovered = false;
    Show(CurrentState(), fadeDuration);
}

void Selectable::OnPointerDown(const PointerEvent&) {
    // A press implies hovering, because `CurrentState` gives no pressed look without it.
    _hovered = _pressed = true;
    Show(CurrentState(), fadeDuration);
}

void Selectable::OnPointerUp(const PointerEvent&) {
    _pressed = false;
    Show(CurrentState(), fadeDuration);
}

Selectable::State Selectable::CurrentState() const {
    // A canvas group does not tell when it changes, so it has no say in the look: that would go stale.
    if (!_interactable)
        return State::Disabled;
    if (!_hovered || !IsUsable())
        return State::Normal;
    return _pressed ? State::Pressed : State::Highlighted;
}

void Selectable::Show(State state, float seconds) {
    const Ref<Graphic> graphic = TargetGraphic();
    const auto index = static_cast<std::size_t>(state);
    // The order of the colours here, and of the sprites below, has to match the values of `State`.
    if (graphic && transition == Transition::ColorTint)
        FadeTint(_fade, *graphic, std::array{normalColor, highlightedColor, pressedColor, disabledColor}[index],
                 seconds);
    if (const Ref<Image> image = graphic.As<Image>(); image && transition == Transition::SpriteSwap) {
        // The normal state has no sprite of its own and clears the override.
        const std::shared_ptr<Sprite> sprites[] = {nullptr, highlightedSprite, pressedSprite, disabledSprite};
        image->SetOverrideSprite(sprites[index]);
    }
}

void Selectable::FadeTint(Tween& fade, Graphic& graphic, Color tint, float seconds) {
    // An older fade would otherwise go on writing its own tint against the new one.
    fade.Kill();
    if (seconds <= 0) {
        graphic.SetTint(tint);
        return;
    }
    // Starts from the tint as it is now, so a fade that was cut short continues without a jump.
    const auto blend = [&graphic, from = graphic.Tint(), tint](float t) { graphic.SetTint(Lerp(from, tint, t)); };
    fade = Tween::Progress(graphic, seconds, blend).OnlyChanges(graphic).SetEase(Ease::Linear).Unscaled();
}

}  // namespace engine
