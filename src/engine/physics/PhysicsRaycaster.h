#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Lets the pointer events of the UI reach the nearest 3D collider that the camera on its node sees.
class PhysicsRaycaster final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
