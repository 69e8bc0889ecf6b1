#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace merge {

/// Puts the picture of a finger on a target, or slides it from one target to another. It runs on unscaled time.
class FingerPointer final : public engine::Component {
public:
    enum class SlideMode { None, PingPong, Repeat };

    static void Describe(engine::TypeBuilder<FingerPointer>& type);

    /// Without a target the finger is hidden.
    void PointTo(engine::Ref<engine::Node> target);
    /// Slides from `a` to `b`, waits, and jumps back. Asking for the same again does not start the cycle over.
    void SetRepeatBetween(engine::Ref<engine::Node> a, engine::Ref<engine::Node> b, float travelSeconds, float pauseAtB,
                          float pauseAtA);
    void SetSlideBetween(engine::Ref<engine::Node> a, engine::Ref<engine::Node> b, float oneWaySeconds);
    void ClearSlideMode();
    void Hide() { PointTo(nullptr); }

    void OnWake() override { ResolveFinger(); }
    void OnLateUpdate() override;

    /// What is moved; by default this component's own node.
    engine::Ref<engine::Node> finger;
    engine::Vec2 screenOffset;
    bool useTargetPivot = false;
    bool followTargetEveryFrame = true;
    bool playHintAnimation = true;
    float floatAmplitude = 16;
    float floatPeriod = 0.8f;
    float pulseScaleAmplitude = 0.08f;
    float pulsePeriod = 0.8f;

private:
    /// Also reached before waking, since a hidden finger is told what to do while it is inactive.
    void ResolveFinger();
    void Slide(SlideMode mode, engine::Ref<engine::Node> a, engine::Ref<engine::Node> b, float travelSeconds,
               float pauseAtB, float pauseAtA);
    float SlideFraction() const;
    /// The target's centre or pivot in the world, after laying the UI out when a new target may not be yet.
    engine::Vec3 LayOutAndGetTargetPoint(const engine::Node& target) const;
    void PlaceOn(engine::Vec3 world);
    void UpdateFingerPosition() { PlaceOn(LayOutAndGetTargetPoint(*_target)); }
    void UpdateSlideFingerPosition();
    void StartHintAnimationIfNeeded();
    void StopHintAnimation();
    engine::Routine AnimateHint();

    engine::Ref<engine::Node> _target;
    engine::Ref<engine::Node> _slideTargetA;
    engine::Ref<engine::Node> _slideTargetB;
    SlideMode _slideMode = SlideMode::None;
    float _slideTravelDuration = 0.5f;
    float _slidePauseAtA = 0;
    float _slidePauseAtB = 0.2f;
    double _slideStartUnscaledTime = 0;
    bool _slideFirstFrame = false;
    bool _forceRecalc = false;
    bool _resolved = false;

    engine::RoutineHandle _animCo;
    engine::Vec2 _baseAnchored;
    engine::Vec3 _baseScale{1};
    double _hintStartUnscaledTime = 0;
};

}  // namespace merge
