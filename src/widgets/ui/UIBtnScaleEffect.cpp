/*
 * Animates a node's scale on press and release with a routine that advances once a frame. Each new
 * press or release stops the running routine first, so two never pull at the same scale.
 */
#include "widgets/ui/UIBtnScaleEffect.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"

namespace widgets {

using namespace engine;

void UIBtnScaleEffect::Describe(TypeBuilder<UIBtnScaleEffect>& type) {
    type.Base<Component>()
        .Field("_defaultScale", &UIBtnScaleEffect::_defaultScale)
        .Field("_downScale", &UIBtnScaleEffect::_downScale)
        .Field("_downDuration", &UIBtnScaleEffect::_downDuration)
        .Field("_upDuration", &UIBtnScaleEffect::_upDuration)
        .Field("_target", &UIBtnScaleEffect::_target);
}

Node& UIBtnScaleEffect::RectTransform() {
    // Chosen at first use and then kept, so a later change of `_target` has no effect.
    if (!_rectTransform)
        _rectTransform = _target ? _target : Owner();
    return *_rectTransform;
}

void UIBtnScaleEffect::OnPointerDown(const PointerEvent&) {
    StopRoutines();
    StartRoutine(Animate(_defaultScale, _downScale, _downDuration));
}

void UIBtnScaleEffect::OnPointerUp(const PointerEvent&) {
    StopRoutines();
    // Starts from the present scale, since the press may have been cut short.
    StartRoutine(Animate(RectTransform().LocalScale().x, _defaultScale, _upDuration));
}

void UIBtnScaleEffect::OnDisable() {
    StopRoutines();
    RectTransform().SetLocalScale(_defaultScale);
}

Routine UIBtnScaleEffect::Animate(float begin, float end, float duration) {
    constexpr float Rounding = 1e-6f;
    // The margin keeps rounding errors in the summed timer from adding one more step.
    for (float timer = 0; timer + Rounding < duration; timer += Time::FixedDelta) {
        RectTransform().SetLocalScale(Lerp(begin, end, timer / duration));
        co_await NextFrame();
    }
    // Lands exactly on the end value; a duration of 0 jumps straight here.
    RectTransform().SetLocalScale(end);
}

}  // namespace widgets
