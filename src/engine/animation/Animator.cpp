/*
 * Plays the states of a controller on the nodes below its owner. Each late update enters the first
 * state if there is none, follows at most one open transition, advances the clock, poses the nodes
 * and then sends the events passed on the way. Entering a state looks up its target nodes once,
 * and posing pairs them with the clip's timelines by index. Parameters set at run time lie over
 * the controller's own values, which stay unchanged.
 */
#include "engine/animation/Animator.h"

#include "engine/core/Time.h"
#include "engine/scenery/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// X and Y keep the other coordinate as it is, so two timelines can move one node. Colour and alpha
// go to the first suitable component found; a `CanvasGroup` takes alpha before a `Graphic` does.
void ApplyTimeline(const Timeline& timeline, float time, Node& node) {
    using enum Timeline::Property;
    const Vec4 value = timeline.ValueAt(time);
    switch (timeline.property) {
        case Position: return node.SetAnchoredPosition(value);
        case X: return node.SetAnchoredPosition({value.x, node.AnchoredPosition().y});
        case Y: return node.SetAnchoredPosition({node.AnchoredPosition().x, value.x});
        case Rotation: return node.SetLocalEuler({0, 0, value.x});
        case Scale: return node.SetLocalScale({value.x, value.y, node.LocalScale().z});
        case Color:
            if (const Ref<Graphic> graphic = node.Get<Graphic>())
                graphic->SetColor(timeline.ColorAt(time));
            else if (const Ref<SpriteRenderer> sprite = node.Get<SpriteRenderer>())
                sprite->color = timeline.ColorAt(time);
            return;
        case Alpha:
            if (const Ref<CanvasGroup> group = node.Get<CanvasGroup>())
                group->SetAlpha(value.x);
            else if (const Ref<Graphic> graphic = node.Get<Graphic>())
                graphic->SetAlpha(value.x);
            else if (const Ref<SpriteRenderer> sprite = node.Get<SpriteRenderer>())
                sprite->color.a = value.x;
            return;
        case Sprite: return;
    }
}

}  // namespace

void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Base<Component>()
        .Field("controller", &Animator::_controller)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Message<&Animator::ReceiveTrigger>("SetTrigger");
}

// Layers 0 and -1 mean the same here. A known state on an inactive animator is dropped without a
// warning, and playing the current state starts it again.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const State* found = _controller && (layer == 0 || layer == -1) ? _controller->FindState(state) : nullptr;
    if (!found)
        Log(LogLevel::Warning, fmt::format("The animator has no state \"{}\" on layer {}", state, layer), this);
    else if (IsActiveAndEnabled())
        Enter(*found, normalizedTime);
}

void Animator::Set(std::string_view name, Value value) {
    // A null marks an unknown name. Otherwise only being an integer or not has to agree with the
    // present value.
    if (Parameter(name).IsNull() || Parameter(name).IsInteger() != value.IsInteger())
        Log(LogLevel::Warning, fmt::format("The animator has no such parameter \"{}\"", name), this);
    else
        _changedParameters.Set(name, std::move(value));
}

const Value& Animator::Parameter(std::string_view name) const {
    // A changed value hides the controller's value of the same name.
    return _controller && !_changedParameters.Find(name) ? _controller->parameters[name] : _changedParameters[name];
}

int Animator::GetInteger(std::string_view name) const {
    return Parameter(name).IsInteger() ? ToInt(Parameter(name).AsNumber()) : 0;
}

void Animator::OnDisable() {
    // No behaviour hears of this exit. The next update starts over from the first state, with the
    // controller's own parameter values.
    _state = nullptr;
    _changedParameters = {};
}

void Animator::OnLateUpdate() {
    const auto controller = _controller;  // behaviours and events may replace it
    if (!controller || controller->states.empty())
        return;
    if (!_state)
        Enter(controller->states.front(), 0);
    if (const Transition* transition = FindOpenTransition()) {
        // Parameters whose default is a string are used up by the transition that asks for them.
        // This comes before `Enter`, whose behaviours may set them again for the next transition.
        for (const auto& [name, value] : transition->when.AsMap())
            if (_controller->parameters[name].IsString())
                ResetTrigger(name);
        Enter(*_controller->FindState(transition->to), 0);
    }
    // Behaviours run by `Enter` may have disabled this animator, which clears the state.
    if (!_state)
        return;

    const Time& time = The<Time>();
    const double from = _elapsed;
    // A negative speed counts as 0, so a clip can stand still but never runs backwards.
    _elapsed += time.DeltaFor(_entered, unscaledTime) * std::max(speed, 0.0f);
    // The pose comes first, so whoever answers an event sees the nodes where the new time puts
    // them.
    Apply();
    _state->clip.VisitEvents(from, _elapsed, _state->loop, [this](const AnimationEvent& event) {
        // An unanswered event is reported only while the owner is still active.
        if (!Owner().SendMessage(event.name, Value::Box(event)) && Owner().IsActive())
            Log(LogLevel::Warning, fmt::format("Nothing answers the animation event \"{}\"", event.name), this);
    });
}

double Animator::SecondsToNextUpdate() const {
    if (!_controller || _controller->states.empty())
        return Never;
    // An open transition is checked before the end of the clip, so an animator resting on a
    // finished state wakes when a parameter opens one.
    if (!_state || FindOpenTransition())
        return 0;
    // A finished clip or one without speed has nothing left to move; a loop never ends.
    const bool ended = !_state->loop && _state->clip.PassesAt(_elapsed, false) > 0;
    return ended || !(speed > 0) ? Never : 0;
}

const Animator::Transition* Animator::FindOpenTransition() const {
    if (!_state)
        return nullptr;
    const auto holds = [this](const ValueMap::Entry& condition) {
        const auto& [name, wanted] = condition;
        return wanted.IsBool() ? GetBool(name) == wanted.AsBool() : GetInteger(name) == wanted.AsInteger();
    };
    const auto isOpen = [&](const Transition& transition) {
        // In a loop, `atEnd` is met from the end of the first pass onwards. A transition without
        // conditions counts as holding.
        return (!transition.atEnd || _state->clip.PassesAt(_elapsed, _state->loop) > 0) &&
               std::ranges::all_of(transition.when.AsMap(), holds);
    };
    // The controller's transitions go before the state's own, and the first open one wins. Those
    // leading to the current state are skipped, or they would restart it on every update while
    // their conditions hold.
    for (const Transition& transition : _controller->transitions)
        if (transition.to != _state->name && isOpen(transition))
            return &transition;
    const auto own = std::ranges::find_if(_state->transitions, isOpen);
    return own == _state->transitions.end() ? nullptr : &*own;
}

void Animator::Enter(const State& state, float normalizedTime) {
    // Holds the controller while the behaviours below run, since they may replace it and both
    // states belong to it.
    const auto controller = _controller;
    const State* left = std::exchange(_state, &state);
    // The start is a share of the duration: 0.5 of a 2 second clip begins at 1. Events before that
    // point are not sent.
    _elapsed = std::max(normalizedTime, 0.0f) * state.clip.duration;
    _entered = The<Time>().Frame();
    _targets.clear();
    // One entry for each timeline, even if no node is found, so that the indexes in `Apply` still
    // match.
    for (const Timeline& timeline : state.clip.timelines)
        _targets.push_back(Owner().Find(timeline.target));
    Apply();

    // By now `_state` is already the new one and its first pose is applied; the old behaviours
    // leave before the new ones enter.
    if (left)
        for (const auto& behaviour : left->behaviours)
            behaviour->OnStateExit(*this);
    for (const auto& behaviour : state.behaviours)
        behaviour->OnStateEnter(*this);
}

void Animator::Apply() const {
    const float time = _state->clip.TimeAt(_elapsed, _state->loop);
    for (std::size_t i = 0; i < _targets.size(); ++i)
        if (_targets[i])
            ApplyTimeline(_state->clip.timelines[i], time, *_targets[i]);
}

}  // namespace engine
