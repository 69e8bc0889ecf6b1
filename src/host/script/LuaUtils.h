#pragma once

#include <optional>
#include <vector>

#include "engine/scene/Node.h"
#include "host/util/EngineExtention.h"

namespace host {

/// Scene functions for the scripts. Those that take a `Ref` answer an absent node, path or type with nothing.
struct LuaUtils {
    using Node = engine::Node;
    using Components = std::vector<engine::Ref<engine::Component>>;

    static void SetPos(engine::Ref<Node> node, float x, float y, float z);
    static engine::Vec3 GetObjPos(const Node& node) { return node.Position(); }
    static engine::Vec3 GetObjLocalPos(const Node& node) { return node.LocalPosition(); }
    static engine::Quat GetObjRotate(const Node& node) { return node.Rotation(); }
    static void SetObjRotate(Node& node, engine::Quat rotation) { node.SetRotation(rotation); }

    static engine::Ref<Node> SafeFind(engine::Ref<Node> node, std::string_view path);
    static engine::Ref<engine::Component> SafeGetComponent(engine::Ref<Node> node, std::string_view path,
                                                           const engine::TypeInfo* type);
    static std::optional<Components> SafeGetComponentsInChildren(engine::Ref<Node> node, std::string_view path,
                                                                 const engine::TypeInfo* type);

    static engine::RaycastHit Raycast(const engine::Ray& ray) { return EngineExtention::Raycast(ray); }
    static engine::RaycastHit Raycast(const engine::Ray& ray, float maxDistance, int layerMask) {
        return EngineExtention::Raycast(ray, maxDistance, layerMask);
    }
};

}  // namespace host
