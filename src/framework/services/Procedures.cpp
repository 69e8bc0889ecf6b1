/*
 * Runs named state machines frame by frame, and drives the application's procedures as one of
 * them. Procedures has StateMachines create its machine and then only enters the entrance; from
 * there the states move on through ChangeTo. Each frame StateMachines updates its machines, and
 * each machine updates its current state. StateMachines also shuts the machines down, so the one
 * made for Procedures ends with that service or by Remove.
 */
#include "framework/services/Procedures.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/TypeBuilder.h"

namespace framework {

using namespace engine;

namespace {

std::string NameOfState(const State& state) {
    return ClassName(typeid(state));
}

}  // namespace

StateMachine::StateMachine(std::vector<std::unique_ptr<State>> states) : _states(std::move(states)) {
    // Sets the machine before OnInit, so that a state can already use Machine() there.
    for (const auto& state : _states) {
        state->_machine = this;
        state->OnInit();
    }
}

// The lookup comes first, so an unknown name throws while the old state is still current. Naming
// the current state leaves it and enters it again. During OnLeave CurrentName still gives the old
// state, during OnEnter the new one.
void StateMachine::ChangeTo(const std::string& name) {
    const auto next = std::ranges::find(_states, name, [](const auto& state) { return NameOfState(*state); });
    if (next == _states.end())
        throw Error("The state machine has no state {}", name);
    if (_current)
        _current->OnLeave(false);
    _current = next->get();
    _current->OnEnter();
}

std::string StateMachine::CurrentName() const {
    return _current ? NameOfState(*_current) : "";
}

void StateMachine::Update() {
    if (_current)
        Guarded(_current, [this] { _current->OnUpdate(The<Time>().Delta(), The<Time>().UnscaledDelta()); });
}

double StateMachine::SecondsToNextUpdate() const {
    return _current ? _current->SecondsToNextUpdate() : Never;
}

void StateMachine::ShutDown() {
    // Clearing the current state first makes a later Update do nothing. OnDestroy then reaches
    // every state, also those never entered.
    if (State* last = std::exchange(_current, nullptr))
        Guarded(last, [last] { last->OnLeave(true); });
    for (const auto& state : _states)
        Guarded(state.get(), [&state] { state->OnDestroy(); });
}

std::shared_ptr<StateMachine> StateMachines::Create(const std::string& name,
                                                    const std::vector<std::string>& stateTypes) {
    if (_machines.contains(name))
        throw Error("There is a state machine named \"{}\" already", name);
    std::vector<std::unique_ptr<State>> states;
    states.reserve(stateTypes.size());
    for (const std::string& type : stateTypes)
        states.push_back(MakeNamed<State>(type));
    // The machine is stored only once all its states are made and initialised, so Find does not
    // see it during their OnInit.
    return _machines[name] = std::make_shared<StateMachine>(std::move(states));
}

std::shared_ptr<StateMachine> StateMachines::Find(const std::string& name) const {
    const auto found = _machines.find(name);
    return found == _machines.end() ? nullptr : found->second;
}

void StateMachines::Remove(const std::string& name) {
    if (const auto removed = _machines.extract(name))
        removed.mapped()->ShutDown();
}

void StateMachines::OnUpdate() {
    // The copies keep a machine alive when its own state removes it. One made during the loop has
    // its first update next frame.
    _stepping.clear();  // a state may make or remove machines
    for (const auto& [name, machine] : _machines)
        _stepping.push_back(machine);
    for (const auto& machine : _stepping)
        machine->Update();
}

double StateMachines::SecondsToNextUpdate() const {
    double due = Never;
    for (const auto& [name, machine] : _machines)
        due = std::min(due, machine->SecondsToNextUpdate());
    return due;
}

void StateMachines::OnDestroy() {
    // The map is emptied before the first ShutDown, so a state that calls Remove while leaving
    // cannot disturb this loop.
    for (const auto& [name, machine] : std::exchange(_machines, {}))
        machine->ShutDown();
}

void Procedures::Describe(TypeBuilder<Procedures>& type) {
    type.Base<Service>().Field("procedures", &Procedures::_procedureTypes).Field("entrance", &Procedures::_entrance);
}

void Procedures::OnStart() {
    _machine = FindService<StateMachines>()->Create("Procedures", _procedureTypes);
    StartRoutine(Enter());
}

Routine Procedures::Enter() {
    co_await EndOfFrame();
    _machine->ChangeTo(_entrance);
}

}  // namespace framework
