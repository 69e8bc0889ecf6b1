#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine {

/// Plays the states of a controller on its node and the nodes below. A clip's targets are paths from the node, and its
/// events are messages to the node, with the `AnimationEvent` as their argument. It starts afresh when it is enabled.
class Animator final : public Component {
public:
    static void Describe(TypeBuilder<Animator>& type);

    const std::shared_ptr<AnimatorController>& Controller() const { return _controller; }

    /// Jumps into a state, at a fraction of its clip. A controller has only the layer 0, which -1 stands for too.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    /// Empty before the first state has been entered.
    std::string_view StateName() const { return _state ? _state->name : std::string_view(); }

    /// A parameter that the controller lacks is warned about.
    void SetInteger(std::string_view name, int value) { Set(name, value); }
    void SetBool(std::string_view name, bool value) { Set(name, value); }
    /// It stays set until a transition has used it.
    void SetTrigger(std::string_view name) { Set(name, true); }
    void ResetTrigger(std::string_view name) { Set(name, false); }
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const { return Parameter(name) == true; }

    void OnDisable() override;
    void OnLateUpdate() override;
    /// `Never` while the state holds its last pose, or stands still, and no transition is open.
    double SecondsToNextUpdate() const override;

    float speed = 1;
    bool unscaledTime = false;

private:
    using State = AnimatorController::State;
    using Transition = AnimatorController::Transition;

    void ReceiveTrigger(const std::string& name) { SetTrigger(name); }
    void Set(std::string_view name, Value value);
    const Value& Parameter(std::string_view name) const;
    const Transition* FindOpenTransition() const;
    void Enter(const State& state, float normalizedTime);
    void Apply() const;

    std::shared_ptr<AnimatorController> _controller;
    ValueMap _changedParameters;
    const State* _state = nullptr;
    std::vector<Ref<Node>> _targets;  ///< one for each timeline of the state
    double _elapsed = 0;
    std::int64_t _entered = 0;  ///< the frame in which the state was entered
};

}  // namespace engine
