#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class Graphic;
class Sprite;

enum class Transition { None, ColorTint, SpriteSwap };
constexpr std::string_view EnumNames(Transition) {
    return "None ColorTint SpriteSwap";
}

/// The base of the controls. It shows on a graphic whether it is hovered, pressed or switched off.
///
/// A subclass that overrides a hook or a handler calls the inherited one.
class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler {
public:
    static void Describe(TypeBuilder<Selectable>& type);

    /// The control's own switch.
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// Whether it is active, enabled and interactable, and no canvas group forbids its use.
    bool IsUsable() const;
    /// Unless another is set, the graphic of its own node.
    Ref<Graphic> TargetGraphic() const;
    void SetTargetGraphic(Ref<Graphic> graphic);
    void Select();

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnSelect(const PointerEvent&) override {}
    void OnDeselect(const PointerEvent&) override {}

    Transition transition = Transition::ColorTint;
    Color normalColor;
    Color highlightedColor{0.96f, 0.96f, 0.96f};
    Color pressedColor{0.82f, 0.82f, 0.82f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> disabledSprite;

protected:
    /// Changes a graphic's tint over unscaled time, in place of what `fade` was doing.
    static void FadeTint(Tween& fade, Graphic& graphic, Color tint, float seconds);

private:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    State CurrentState() const;
    void Show(State state, float seconds);

    Ref<Graphic> _targetGraphic;
    Tween _fade;
    bool _interactable = true;
    bool _hovered = false;
    bool _pressed = false;
};

}  // namespace engine
