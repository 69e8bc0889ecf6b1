#pragma once

#include <array>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scenery/Bounds.h"

namespace engine {
class Camera;
class SceneryRenderer;
}  // namespace engine

namespace widgets {

/// Enables the renderers below it that the main camera has in view, and disables the others, a share in each frame.
class CheckInOrOutFieldView final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CheckInOrOutFieldView>& type);

    /// Starts a pass over them all.
    void SetCheck() { bIsCheck = true; }

    void OnStart() override;
    void OnUpdate() override;

    engine::Ref<engine::Camera> CulingCamera;
    double mTotalFrame = 10;  ///< the frames that a pass is spread over
    bool bIsCheck = false;

private:
    std::vector<engine::Ref<engine::SceneryRenderer>> CullingTestObjects;
    engine::Frustum planes;
    int mPerFrame = 1;
    int mCurindex = 0;
};

/// Outlines a camera's view at two distances with debug lines.
class CameraView final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CameraView>& type);

    /// Upper left, upper right, lower left, lower right. Throws before the component has found its camera.
    std::array<engine::Vec3, 4> GetCorners(float distance) const;

    void OnStart() override;
    void OnUpdate() override;

    engine::Ref<engine::Camera> theCamera;  ///< the main one unless set
    float upperDistance = 0;
    float lowerDistance = 0;

private:
    void Outline(float distance, engine::Color color) const;

    engine::Ref<engine::Node> tx;
};

}  // namespace widgets
