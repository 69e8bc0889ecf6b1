#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

class Node;

/// A piece of behaviour on a `Node`. Only the hooks that a class overrides cost anything per frame.
///
/// When nodes become active, all their components wake (once in their life), then those that are enabled get
/// `OnEnable`. `OnStart` comes before the first update. An exception that leaves a hook is logged.
class Component : public Object {
public:
    static void Describe(TypeBuilder<Component>& type);

    /// Not yet available in the constructor.
    Node& Owner() const { return *_node; }
    const TypeInfo& Type() const { return *_type; }
    std::string Label() const override;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// True between `OnEnable` and `OnDisable`.
    bool IsActiveAndEnabled() const { return _live; }

    /// Runs the routine's first step at once. It is stopped when the node is deactivated or this component destroyed,
    /// but not when the component is disabled. On an inactive node it is an error, and nothing runs.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutines();

    /// Calls the member that `Describe` gave this message name; false when there is none.
    bool Receive(std::string_view message, const Value& argument = {});

    virtual void OnWake() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    /// For a class with updates: seconds of the unscaled clock until they next have work. 0, the default, means every
    /// frame; `Never`, only after the player, the window or another thread has done something. It is a promise that
    /// the updates change nothing before then, which lets the main loop sleep; they still come in every frame that
    /// runs.
    virtual double SecondsToNextUpdate() const { return 0; }
    virtual void OnDisable() {}
    /// Only for a component that has woken. Handles to it, and to all that is destroyed with it, still hold.
    virtual void OnDestroy() {}

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    /// These three come only while the component is active and enabled.
    virtual void OnResized() {}
    /// The node or one of its ancestors has a new parent.
    virtual void OnParentChanged() {}
    /// A child was added, removed, moved among its siblings, activated or deactivated.
    virtual void OnChildrenChanged() {}

private:
    friend class Node;
    friend class Scene;
    friend class TemplateReader;
    friend void DestroyNow(Ref<Object> object);

    enum class Life : unsigned char { Asleep, Waking, Awake, Ended };

    void Wake();
    /// Enables or disables the component if it is not what its flag and its node say.
    void Settle();
    void End();
    void* MostDerived() { return dynamic_cast<void*>(this); }

    Node* _node = nullptr;
    const TypeInfo* _type = nullptr;
    std::vector<RoutineHandle> _routines;
    std::array<int, TickCount> _tickSlots{-1, -1, -1};
    Life _life = Life::Asleep;
    bool _enabled = true;
    bool _live = false;
    bool _started = false;
    bool _dying = false;
};

}  // namespace engine
