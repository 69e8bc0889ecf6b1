#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;

/// A component that can let the pointer pass through the graphics of its node and of the nodes below it.
class HitFilter {
public:
    /// Asked only while the component is enabled.
    virtual bool AcceptsHit(Vec2 screenPoint, Ref<Camera> camera) const = 0;

protected:
    ~HitFilter() = default;
};

}  // namespace engine
