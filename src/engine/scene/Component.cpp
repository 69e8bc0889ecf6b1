/*
 * Takes a component through its life as its node, its own flag and its destruction demand. Wake
 * comes first, and Settle then compares what the flags ask for with _live, so that OnEnable and
 * OnDisable alternate. State is updated before a hook runs, so a hook may call back into these
 * methods.
 */
#include "engine/scene/Component.h"

#include "engine/core/Routines.h"
#include "engine/scene/Scene.h"

namespace engine {

void Component::Describe(TypeBuilder<Component>& type) {
    type.Field("enabled", &Component::_enabled);
}

std::string Component::Label() const {
    return _node ? _type->name + " of " + _node->Path() : Object::Label();
}

void Component::SetEnabled(bool enabled) {
    _enabled = enabled;
    Settle();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_node->IsActive() || _dying) {
        Log(LogLevel::Error, "A routine cannot start on an inactive object", this);
        return {};
    }
    const RoutineHandle handle = The<Routines>().Start(std::move(routine), this);
    if (!_node->IsActive() || _dying)  // the first step's own doing
        handle.Stop();
    // Ended routines are forgotten here, so that a component which starts many short ones does not
    // pile up handles.
    std::erase_if(_routines, [](RoutineHandle each) { return !each.IsRunning(); });
    if (handle.IsRunning())
        _routines.push_back(handle);
    return handle;
}

void Component::StopRoutines() {
    for (const RoutineHandle routine : std::exchange(_routines, {}))
        routine.Stop();
}

bool Component::Receive(std::string_view message, const Value& argument) {
    // Stays true when the member throws, for then there was one to answer.
    bool answered = true;
    Guarded(this, [&] { answered = _type->Send(MostDerived(), message, argument); });
    return answered;
}

void Component::Wake() {
    if (_life != Life::Asleep || !_node->IsActive() || _dying)
        return;
    _life = Life::Waking;
    Guarded(this, [this] { OnWake(); });
    // OnWake may have destroyed the component, and the Ended that End has set must stay.
    if (_life == Life::Waking)
        _life = Life::Awake;
}

void Component::Settle() {
    const bool present = _node->IsActive() && !_dying;
    const bool live = present && _enabled && _life == Life::Awake;
    if (live != _live) {
        _live = live;
        The<Scene>().Schedule(*this);
        Guarded(this, [&] { live ? OnEnable() : OnDisable(); });
    }
    if (!present)
        StopRoutines();
}

void Component::End() {
    const Life life = std::exchange(_life, Life::Ended);
    if (life == Life::Waking || life == Life::Awake)
        Guarded(this, [this] { OnDestroy(); });
}

}  // namespace engine
