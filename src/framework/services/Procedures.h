#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/services/Service.h"

namespace framework {

class StateMachine;

/// One state of a `StateMachine`.
class State : public engine::Object {
public:
    virtual void OnInit() {}
    virtual void OnEnter() {}
    virtual void OnUpdate(float /*elapsed*/, float /*realElapsed*/) {}
    /// Seconds of the unscaled clock until `OnUpdate` next has work, as `Component::SecondsToNextUpdate` says.
    virtual double SecondsToNextUpdate() const { return 0; }
    virtual void OnLeave(bool /*shuttingDown*/) {}
    virtual void OnDestroy() {}

protected:
    StateMachine& Machine() const { return *_machine; }

private:
    friend class StateMachine;

    StateMachine* _machine = nullptr;
};

/// Owns its states, which go by their class names, and is in one of them once it has been started.
class StateMachine final : public engine::Shared {
public:
    explicit StateMachine(std::vector<std::unique_ptr<State>> states);

    /// Leaves the current state, if any, and enters the other. Throws when the machine has none of that name.
    void ChangeTo(const std::string& name);
    template <class T>
    void ChangeTo() {
        ChangeTo(engine::ClassName(typeid(T)));
    }
    /// Empty before the start.
    std::string CurrentName() const;

    void Update();
    /// The current state's; `Never` before the start.
    double SecondsToNextUpdate() const;
    void ShutDown();

    /// What the states hand to each other.
    engine::ValueMap data;

private:
    std::vector<std::unique_ptr<State>> _states;
    State* _current = nullptr;
};

/// Keeps state machines by name, and steps them every frame.
class StateMachines final : public Service {
public:
    /// Makes one state of each registered type.
    std::shared_ptr<StateMachine> Create(const std::string& name, const std::vector<std::string>& stateTypes);
    std::shared_ptr<StateMachine> Find(const std::string& name) const;
    void Remove(const std::string& name);

    void OnUpdate() override;
    double SecondsToNextUpdate() const override;
    void OnDestroy() override;

private:
    std::map<std::string, std::shared_ptr<StateMachine>> _machines;
    std::vector<std::shared_ptr<StateMachine>> _stepping;
};

/// A stage of the application's life.
using Procedure = State;

/// Runs the application's procedures. The entrance is entered when the whole scene has started.
class Procedures final : public Service {
public:
    static void Describe(engine::TypeBuilder<Procedures>& type);

    std::string CurrentName() const { return _machine ? _machine->CurrentName() : ""; }

    void OnStart() override;

private:
    engine::Routine Enter();

    std::vector<std::string> _procedureTypes;
    std::string _entrance;
    std::shared_ptr<StateMachine> _machine;
};

}  // namespace framework
