#pragma once

#include <limits>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// Where a ray meets a collider. Without a hit, there is no collider and all else is zero.
struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

/// Finds which colliders touch, and what a ray or the mouse hits. It comes into being with the first collider.
class Physics {
public:
    /// All but layer 2, which is for what rays should pass through.
    static constexpr int DefaultLayers = ~(1 << 2);

    Physics();

    /// The nearest collider of three dimensions whose layer has its bit in the mask.
    RaycastHit Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                       int layerMask = DefaultLayers) const;

private:
    friend class Collider;

    struct Pair {
        Ref<Collider> a;
        Ref<Collider> b;
        Contact contact;  ///< as `a` sees it

        auto Key() const { return std::pair(std::hash<ObjectId>()(a.Id()), std::hash<ObjectId>()(b.Id())); }
    };

    std::vector<Pair> FindPairs() const;
    void ReportContacts();
    Ref<Collider> UnderMouse() const;
    void ReportMouse();

    std::vector<Collider*> _colliders;
    std::vector<Pair> _touching;  ///< ordered by key
    Ref<Node> _pressed;
};

}  // namespace engine
