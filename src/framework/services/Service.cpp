/*
 * Keeps the registry that FindService searches, and makes components from type names given in
 * settings.
 */
#include "framework/services/Service.h"

#include "engine/scene/Node.h"
#include "engine/scene/TypeRegistry.h"

namespace framework {

using namespace engine;

void Service::OnWake() {
    std::vector<Ref<Service>>& services = The<ServiceRegistry>().services;
    // Services that are gone are dropped whenever another wakes.
    std::erase_if(services, [](Ref<Service> service) { return !service; });
    services.emplace_back(this);
}

const TypeInfo& TypeNamed(const std::string& name) {
    const TypeInfo* type = The<TypeRegistry>().Find(name);
    if (!type || !type->create)
        throw Error("There is no type named \"{}\"", name);
    return *type;
}

Ref<Component> AddOnChild(Node& parent, std::string childName, const std::string& typeName) {
    // Looked up before the child is made, so an unknown name throws without leaving an empty node.
    const TypeInfo& type = TypeNamed(typeName);
    return Node::Create(std::move(childName), parent)->Add(type);
}

}  // namespace framework
