#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace framework {

/// A component of the framework. It registers itself when it wakes, and is then found by its type.
class Service : public engine::Component {
public:
    void OnWake() override;
};

struct ServiceRegistry {
    std::vector<engine::Ref<Service>> services;
};

/// Empty when the scene has none.
template <class T>
engine::Ref<T> FindService() {
    for (const engine::Ref<Service> service : engine::The<ServiceRegistry>().services)
        if (const engine::Ref<T> found = service.template As<T>())
            return found;
    return nullptr;
}

/// The registered type that a setting names. Throws when there is none that can be made.
const engine::TypeInfo& TypeNamed(const std::string& name);
/// Puts a component of that type on a new child of `parent`.
engine::Ref<engine::Component> AddOnChild(engine::Node& parent, std::string childName, const std::string& typeName);

/// Services leave the game's own choices to helpers, which the scene selects by type name.
template <class Helper>
engine::Ref<Helper> AddHelper(engine::Node& parent, std::string childName, const std::string& typeName) {
    if (const auto helper = AddOnChild(parent, std::move(childName), typeName).template As<Helper>())
        return helper;
    throw engine::Error("{} is no {}", typeName, engine::ClassName(typeid(Helper)));
}

/// The same for a class that is no component.
template <class T>
std::unique_ptr<T> MakeNamed(const std::string& typeName) {
    std::unique_ptr<engine::Instance> made(TypeNamed(typeName).create());
    if (!dynamic_cast<T*>(made.get()))
        throw engine::Error("{} is no {}", typeName, engine::ClassName(typeid(T)));
    return std::unique_ptr<T>(static_cast<T*>(made.release()));
}

}  // namespace framework
