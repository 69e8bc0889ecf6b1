#pragma once

#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

/// Looks along its node's z axis, and draws what it sees onto the screen or into a texture.
class Camera final : public Component {
public:
    static void Describe(TypeBuilder<Camera>& type);
    /// The first enabled camera that is marked as main and draws onto the screen.
    static Ref<Camera> Main();
    /// The enabled cameras, in the order in which they were enabled.
    static const std::vector<Camera*>& All();

    Vec2 PixelSize() const;
    float Aspect() const { return PixelSize().x / PixelSize().y; }
    /// Half the height of what is seen at that distance, in world units.
    float HalfHeightAt(float distance) const;
    Mat4 WorldToClip() const;
    bool Sees(int layer) const { return (static_cast<unsigned>(cullingMask) >> layer & 1) != 0; }

    /// The z of a screen or viewport point is its distance in front of the camera. The viewport runs from 0 to 1.
    Vec3 WorldToViewport(Vec3 world) const;
    Vec3 ViewportToWorld(Vec3 viewport) const;
    Vec3 WorldToScreen(Vec3 world) const { return WorldToViewport(world) * Vec3(PixelSize(), 1); }
    Vec3 ScreenToWorld(Vec3 screen) const { return ViewportToWorld(screen / Vec3(PixelSize(), 1)); }
    /// Starts on the near plane.
    Ray ScreenToRay(Vec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;

    bool main = true;
    bool orthographic = false;
    float orthographicSize = 5;  ///< half the height that is seen
    float fieldOfView = 60;      ///< vertical
    float nearPlane = 0.3f;
    float farPlane = 1000;
    float depth = 0;       ///< a camera of greater depth draws later
    int cullingMask = -1;  ///< a bit for each layer that it sees
    bool clears = true;
    Color background = Color::Black();
    std::shared_ptr<RenderTexture> target;
};

}  // namespace engine
