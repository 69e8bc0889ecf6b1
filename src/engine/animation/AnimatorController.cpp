/*
 * Describes the fields that a controller is read from, and refuses a controller whose parts don't
 * fit together. `ReadDataAsset` fills the fields and then calls `OnLoaded`, which looks at the
 * parameters first, since `Check` compares the transitions' conditions with them.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/scene/TypeBuilder.h"

namespace engine {

void AnimatorController::Transition::Describe(TypeBuilder<Transition>& type) {
    type.Field("to", &Transition::to).Field("when", &Transition::when).Field("atEnd", &Transition::atEnd);
}

void AnimatorController::State::Describe(TypeBuilder<State>& type) {
    type.Field("name", &State::name)
        .Field("clip", &State::clip)
        .Field("loop", &State::loop)
        .Field("transitions", &State::transitions)
        .Field("behaviours", &State::behaviours);
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& type) {
    type.Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("transitions", &AnimatorController::transitions);
}

void AnimatorController::OnLoaded() {
    for (const auto& [parameter, value] : parameters.AsMap())
        if (!value.IsInteger() && !value.IsBool() && value != "trigger")
            throw Error("the parameter \"{}\" must be a whole number, a boolean or \"trigger\"", parameter);
    Check(transitions);
    for (State& state : states) {
        Check(state.transitions);
        // Null entries are dropped, so that what remains can be called without a test.
        std::erase(state.behaviours, nullptr);
        for (const Timeline& timeline : state.clip.timelines)
            if (timeline.property == Timeline::Property::Sprite)
                throw Error("the state \"{}\" keys a sprite, which only a skeleton can", state.name);
    }
}

void AnimatorController::Check(const std::vector<Transition>& list) const {
    for (const Transition& transition : list) {
        if (!FindState(transition.to))
            throw Error("there is no state \"{}\"", transition.to);
        for (const auto& [parameter, value] : transition.when.AsMap()) {
            if (parameters[parameter].IsNull())
                throw Error("there is no parameter \"{}\"", parameter);
            // A trigger is stored as the text "trigger" but asked for as a boolean. With a trigger
            // `jump`, the condition `true` passes and `1` is refused.
            if (parameters[parameter].IsInteger() ? !value.IsInteger() : !value.IsBool())
                throw Error("the parameter \"{}\" can never be {}", parameter, value.ToText());
        }
    }
}

const AnimatorController::State* AnimatorController::FindState(std::string_view stateName) const {
    // When states share a name, the first one is found. The pointer leads into `states`, so it
    // holds only until that vector is changed.
    const auto found = std::ranges::find(states, stateName, &State::name);
    return found == states.end() ? nullptr : &*found;
}

}  // namespace engine
