/*
 * Passes small questions on to the engine: null checks, component lookups, raycasts and random
 * integers. It keeps no state of its own, and the physics and random services are fetched anew at
 * each call.
 */
#pragma once

#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"

namespace host {

/// Short ways to ask the engine.
struct EngineExtention {
    static bool IsNull(engine::Ref<engine::Object> object) { return !object; }
    // Reduces the lookup to yes or no; a caller that needs the component has to ask the node
    // itself.
    static bool HasComponent(const engine::Node& node, const engine::TypeInfo& type) { return bool(node.Get(type)); }

    static engine::RaycastHit Raycast(const engine::Ray& ray) { return engine::The<engine::Physics>().Raycast(ray); }
    static engine::RaycastHit Raycast(const engine::Ray& ray, float maxDistance, int layerMask) {
        return engine::The<engine::Physics>().Raycast(ray, maxDistance, layerMask);
    }

    /// Without `max`.
    static int RandomInt(int min, int max) { return engine::The<engine::Random>().Range(min, max); }

    static std::vector<engine::Vec3> GetPointsAroundPoint(engine::Vec3 /*point*/, std::vector<engine::Vec3> startPoints,
                                                          float /*maxDistance*/, float /*clearanceRadius*/) {
        return startPoints;
    }
};

}  // namespace host
