#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Shines along its node's z axis, from far away, on the meshes that have normals. Without one they are drawn unshaded.
class Light final : public Component {
public:
    static void Describe(TypeBuilder<Light>& type);
    /// The first enabled one; the others have no effect.
    static Ref<Light> Main();

    void OnEnable() override;
    void OnDisable() override;

    float ambient = 0.6f;  ///< the brightness of what faces away
};

}  // namespace engine
