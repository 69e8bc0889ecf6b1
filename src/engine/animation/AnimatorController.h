#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/assets/Asset.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

class Animator;

/// Code that is attached to a state. Every animator of the controller shares the one instance.
class StateBehaviour : public Asset {
public:
    virtual void OnStateEnter(Animator& /*animator*/) {}
    virtual void OnStateExit(Animator& /*animator*/) {}
};

/// The states of an `Animator` and the ways between them. The first state is the one that it starts in.
class AnimatorController final : public Asset {
public:
    struct Transition {
        static void Describe(TypeBuilder<Transition>& type);

        std::string to;
        /// A map of the values that parameters must have; a trigger is asked to be `true`.
        Value when = ValueMap();
        /// Whether it also waits until the state's clip has been played once.
        bool atEnd = false;
    };

    struct State {
        static void Describe(TypeBuilder<State>& type);

        std::string name;
        AnimationClip clip;
        bool loop = false;
        std::vector<Transition> transitions;
        std::vector<std::shared_ptr<StateBehaviour>> behaviours;
    };

    static void Describe(TypeBuilder<AnimatorController>& type);
    void OnLoaded() override;

    const State* FindState(std::string_view stateName) const;

    /// A map of the starting values: a whole number, a boolean, or "trigger".
    Value parameters = ValueMap();
    std::vector<State> states;
    /// These lead from any other state, and go before a state's own.
    std::vector<Transition> transitions;

private:
    void Check(const std::vector<Transition>& list) const;
};

}  // namespace engine
