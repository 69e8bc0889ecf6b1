#pragma once

#include <string>

#include "engine/scene/Scene.h"

namespace host {

/// The base of the components of which one instance is known. A class that the scripts see under a namespace says so
/// in `static constexpr const char* FullName`, because the Android side finds its object by that name.
template <class T>
class MonoSingleton : public engine::Component {
public:
    /// The known instance; else an active one of the scene; else a new one, whose `Init` then runs.
    static T& instance() {
        engine::Ref<T>& known = engine::The<Known>().m_Instance;
        if (!known)
            known = engine::The<engine::Scene>().FindFirst<T>();
        if (known)
            return *known;
        T& made = *engine::Node::Create("Singleton of " + TypeName())->template Add<T>();
        known = made;
        made.Init();
        return made;
    }

    virtual void Init() {}
    void Create() {}

    void OnWake() override {
        if (engine::Ref<T>& known = engine::The<Known>().m_Instance; !known)
            known = static_cast<T*>(this);
    }
    void OnApplicationQuit() override { engine::The<Known>().m_Instance = nullptr; }

private:
    struct Known {
        engine::Ref<T> m_Instance;
    };

    static std::string TypeName() {
        if constexpr (requires { T::FullName; })
            return T::FullName;
        else
            return engine::ClassName(typeid(T));
    }
};

}  // namespace host
