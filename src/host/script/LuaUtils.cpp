#include "host/script/LuaUtils.h"

namespace host {

using namespace engine;

void LuaUtils::SetPos(Ref<Node> node, float x, float y, float z) {
    if (node)
        node->SetPosition({x, y, z});
}

Ref<Node> LuaUtils::SafeFind(Ref<Node> node, std::string_view path) {
    return node ? node->Find(path) : nullptr;
}

Ref<Component> LuaUtils::SafeGetComponent(Ref<Node> node, std::string_view path, const TypeInfo* type) {
    const Ref<Node> found = SafeFind(node, path);
    return found && type ? found->Get(*type) : nullptr;
}

std::optional<LuaUtils::Components> LuaUtils::SafeGetComponentsInChildren(Ref<Node> node, std::string_view path,
                                                                          const TypeInfo* type) {
    const Ref<Node> found = SafeFind(node, path);
    if (!found || !type)
        return std::nullopt;
    Components components = found->GetAllInChildren<Component>();
    std::erase_if(components, [type](Ref<Component> component) { return !type->matches(*component); });
    return components;
}

}  // namespace host
