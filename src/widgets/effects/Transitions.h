#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
class SkeletonGraphic;
class SpriteRenderer;
}  // namespace engine

namespace widgets {

/// Fades the start colours of the particle systems of its node and that node's children.
class ParticleTransition final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ParticleTransition>& type);

    void ShowTransition(float seconds) { StartRoutine(Show(seconds)); }
    void VnishTransition(float seconds) { StartRoutine(Vnish(seconds)); }

    void OnStart() override;

private:
    void ReceiveShow(const engine::Value& argument);
    void ReceiveVnish(const engine::Value& argument);
    engine::Routine Show(float seconds);
    engine::Routine Vnish(float seconds);
    void SetShare(float share);

    std::vector<engine::Ref<engine::ParticleSystem>> _particleSystems;
    std::vector<float> startDiaphaneity;
};

/// Fades the skeleton of its node. An action, once given, also runs at the end of every later fade.
class SpineTransition final : public engine::Component {
public:
    using Action = std::function<void()>;

    static void Describe(engine::TypeBuilder<SpineTransition>& type);

    void ShowTransition(float seconds) { StartRoutine(Show(seconds)); }
    void ShowTransition(float seconds, Action action);
    void VnishTransition(float seconds) { StartRoutine(Vnish(seconds)); }
    void VnishTransition(float seconds, Action action);

    void OnWake() override;

private:
    void ReceiveShow(const engine::Value& argument);
    void ReceiveVnish(const engine::Value& argument);
    engine::Routine Show(float seconds);
    engine::Routine Vnish(float seconds);
    /// `alphaAt` takes the progress.
    engine::Routine FadeAndFinish(float seconds, std::function<float(float)> alphaAt);

    engine::Ref<engine::SkeletonGraphic> _skeletonGraphic;
    float startDiaphaneity = 1;
    Action func;
};

/// Lets a sprite pulse between its own alpha and a faint one.
class SpriteFadeLoop final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SpriteFadeLoop>& type);

    void OnStart() override;

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    int loopTimes = -1;
    float duration = 1;
};

}  // namespace widgets
