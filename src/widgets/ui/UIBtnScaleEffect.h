#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvent.h"

namespace widgets {

/// Shrinks a button while it is held. Each frame counts as one fixed step, whatever the frame rate and the time scale.
class UIBtnScaleEffect : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    static void Describe(engine::TypeBuilder<UIBtnScaleEffect>& type);

    /// The node that is scaled.
    engine::Node& RectTransform();

    void OnPointerDown(const engine::PointerEvent&) override;
    void OnPointerUp(const engine::PointerEvent&) override;
    void OnDisable() override;

private:
    engine::Routine Animate(float begin, float end, float duration);

    float _defaultScale = 1;
    float _downScale = 0.85f;
    float _downDuration = 0.2f;
    float _upDuration = 0.15f;
    engine::Ref<engine::Node> _target;
    engine::Ref<engine::Node> _rectTransform;
};

}  // namespace widgets
