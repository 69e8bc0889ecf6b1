#pragma once

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace minigames {

/// A picture that follows the mouse and pulses with each click.
class UICursorFollower final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UICursorFollower>& type);

    void OnWake() override;
    void OnLateUpdate() override;
    void OnDestroy() override { clickTween.Kill(); }

    engine::Vec3 normalScale{1, 1, 1};
    engine::Vec3 pressedScale{0.82f, 0.82f, 1};
    float pressDuration = 0.08f;
    float releaseDuration = 0.12f;

private:
    void Pulse();

    engine::Tween clickTween;
};

}  // namespace minigames
