/*
 * Places a finger image on a target, or moves it between two, and can add a bobbing, pulsing hint.
 * `PointTo` and the slide calls replace each other's targets, so one source at a time decides the
 * position. Each placement also renews the base position around which the hint routine moves the
 * finger. All timing is unscaled.
 */
#include "merge/tutorial/FingerPointer.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvases.h"
#include "engine/ui/ScreenSpace.h"

namespace merge {

using namespace engine;

namespace {

float Wave(double seconds, float period) {
    // A period of 0.01 or less gives a flat 0 instead of a division by zero. With a period of 1,
    // the wave is 1 at 0.25 s and -1 at 0.75 s.
    return period > 0.01f ? static_cast<float>(std::sin(2 * std::numbers::pi * seconds / period)) : 0;
}

}  // namespace

void FingerPointer::Describe(TypeBuilder<FingerPointer>& type) {
    type.Base<Component>()
        .Field("finger", &FingerPointer::finger)
        .Field("screenOffset", &FingerPointer::screenOffset)
        .Field("useTargetPivot", &FingerPointer::useTargetPivot)
        .Field("followTargetEveryFrame", &FingerPointer::followTargetEveryFrame)
        .Field("playHintAnimation", &FingerPointer::playHintAnimation)
        .Field("floatAmplitude", &FingerPointer::floatAmplitude)
        .Field("floatPeriod", &FingerPointer::floatPeriod)
        .Field("pulseScaleAmplitude", &FingerPointer::pulseScaleAmplitude)
        .Field("pulsePeriod", &FingerPointer::pulsePeriod);
}

// Must run before `StopHintAnimation`, which writes the base pose back to the finger. The pose is
// read once, and again only if the finger has gone; the component's own node stands in for a
// missing finger.
void FingerPointer::ResolveFinger() {
    if (finger && _resolved)
        return;
    _resolved = true;
    if (!finger)
        finger = Owner();
    _baseAnchored = finger->AnchoredPosition();
    _baseScale = finger->LocalScale();
}

void FingerPointer::PointTo(Ref<Node> target) {
    ResolveFinger();
    ClearSlideMode();
    _target = target;
    finger->SetActive(static_cast<bool>(target));
    if (!target) {
        StopHintAnimation();
        return;
    }
    finger->MoveLast();
    _forceRecalc = true;
    UpdateFingerPosition();
    StartHintAnimationIfNeeded();
}

void FingerPointer::SetRepeatBetween(Ref<Node> a, Ref<Node> b, float travelSeconds, float pauseAtB, float pauseAtA) {
    Slide(SlideMode::Repeat, a, b, travelSeconds, pauseAtB, pauseAtA);
}

void FingerPointer::SetSlideBetween(Ref<Node> a, Ref<Node> b, float oneWaySeconds) {
    Slide(SlideMode::PingPong, a, b, oneWaySeconds, 0, 0);
}

void FingerPointer::ClearSlideMode() {
    _slideMode = SlideMode::None;
    _slideFirstFrame = false;
    _slideTargetA = _slideTargetB = nullptr;
}

void FingerPointer::Slide(SlideMode mode, Ref<Node> a, Ref<Node> b, float travelSeconds, float pauseAtB,
                          float pauseAtA) {
    // Repeating a call with the same mode and ends keeps the start time, so the slide does not
    // begin again.
    const bool changed = _slideMode != mode || a != _slideTargetA || b != _slideTargetB;
    _slideMode = mode;
    _slideTargetA = a;
    _slideTargetB = b;
    // The travel time is a divisor in `SlideFraction`, so it may not reach zero.
    _slideTravelDuration = std::max(travelSeconds, 0.05f);
    _slidePauseAtA = std::max(pauseAtA, 0.0f);
    _slidePauseAtB = std::max(pauseAtB, 0.0f);
    _slideFirstFrame = true;
    _target = nullptr;
    if (changed)
        _slideStartUnscaledTime = The<Time>().UnscaledNow();

    ResolveFinger();
    finger->SetActive(a && b);
    if (!a || !b)
        return;
    if (changed) {
        finger->MoveLast();
        _forceRecalc = true;
    }
    // The hint writes the finger's anchored position every frame too and would fight the slide.
    StopHintAnimation();
    UpdateSlideFingerPosition();
}

void FingerPointer::OnLateUpdate() {
    if (!followTargetEveryFrame || !finger)
        return;
    // A slide has no `_target` to fall back on, so the finger stays where it is if one of the ends
    // disappears.
    if (_slideMode != SlideMode::None && _slideTargetA && _slideTargetB)
        UpdateSlideFingerPosition();
    else if (_target)
        UpdateFingerPosition();
}

float FingerPointer::SlideFraction() const {
    const double elapsed = The<Time>().UnscaledNow() - _slideStartUnscaledTime;
    // With a travel of 1 s, the elapsed times 0, 0.5, 1, 1.5 and 2 give 0, 0.5, 1, 0.5 and 0.
    if (_slideMode == SlideMode::PingPong)
        return static_cast<float>(1 - std::abs(std::fmod(elapsed / _slideTravelDuration, 2) - 1));
    const double intoCycle =
        _slideFirstFrame ? 0 : std::fmod(elapsed, _slidePauseAtA + _slideTravelDuration + _slidePauseAtB);
    // Clamping makes the pauses. With 0.2 s at A, 1 s of travel and 0.3 s at B, 0.1 s gives 0, 0.7
    // s gives 0.5 and 1.3 s gives 1; at 1.5 s the finger jumps back to A.
    return Clamp01((static_cast<float>(intoCycle) - _slidePauseAtA) / _slideTravelDuration);
}

void FingerPointer::UpdateSlideFingerPosition() {
    PlaceOn(Lerp(LayOutAndGetTargetPoint(*_slideTargetA), LayOutAndGetTargetPoint(*_slideTargetB), SlideFraction()));
    _slideFirstFrame = false;
}

Vec3 FingerPointer::LayOutAndGetTargetPoint(const Node& target) const {
    // The flag is cleared only in `PlaceOn`, so both ends of a slide are measured after a forced
    // layout.
    if (_forceRecalc)  // a target that has just appeared may not have been laid out yet
        The<Canvases>().ForceUpdate();
    return useTargetPivot ? target.Position() : target.WorldCenter();
}

void FingerPointer::PlaceOn(Vec3 world) {
    _forceRecalc = false;
    const Ref<Node> parent = finger->Parent();
    if (!parent || !parent->HasRect()) {
        Owner().SetPosition(world);
    } else {
        const Ref<Camera> camera = CameraOf(*finger);
        if (const std::optional<Vec3> point =
                ScreenToWorld(*parent, WorldToScreen(world, camera) + screenOffset, camera))
            finger->SetPosition(*point);
    }
    _baseAnchored = finger->AnchoredPosition();
}

void FingerPointer::StartHintAnimationIfNeeded() {
    // A hint already running is left alone, so pointing at another target does not restart its
    // wave.
    if (!playHintAnimation || _animCo.IsRunning() || !Owner().IsActive())
        return;
    _baseScale = finger->LocalScale();
    _hintStartUnscaledTime = The<Time>().UnscaledNow();
    _animCo = StartRoutine(AnimateHint());
}

void FingerPointer::StopHintAnimation() {
    _animCo.Stop();
    finger->SetLocalScale(_baseScale);
    finger->SetAnchoredPosition(_baseAnchored);
}

Routine FingerPointer::AnimateHint() {
    while (finger && finger->IsActive()) {
        const double elapsed = The<Time>().UnscaledNow() - _hintStartUnscaledTime;
        // Maps the wave from -1..1 to 0..1, so the finger only grows: an amplitude of 0.1 scales
        // it between 1 and 1.1 times its base.
        const float swell = (Wave(elapsed, pulsePeriod) + 1) / 2 * std::max(pulseScaleAmplitude, 0.0f);
        finger->SetAnchoredPosition(_baseAnchored +
                                    Vec2(0, Wave(elapsed, floatPeriod) * std::max(floatAmplitude, 0.0f)));
        finger->SetLocalScale(_baseScale * (1 + swell));
        co_await NextFrame();
    }
}

}  // namespace merge
