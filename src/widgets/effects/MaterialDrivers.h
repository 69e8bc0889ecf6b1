#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Light;
class SceneryRenderer;
}  // namespace engine

namespace widgets {

/// Writes the spectrum of the playing sound into a row of pixels, which its material gets as "_MusicData".
class MusicTexture final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MusicTexture>& type);

    void OnStart() override;
    void OnUpdate() override;

    std::shared_ptr<engine::Material> material;
    float delay = 0.0166f;  ///< how far a shown value moves in a second
    float multiplyer = 1;
    engine::FilterMode filterMode = engine::FilterMode::Point;
    int numSamples = 1024;

private:
    std::vector<float> spectrum;
    std::vector<float> spactrumDataDelay;
    std::shared_ptr<engine::Texture> dataTexture;
    engine::Color _color = engine::Color::Clear();
};

/// Tells the materials of the meshes below it where their shadow falls.
class TestShadow final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TestShadow>& type);
    /// The last one that woke.
    static engine::Ref<TestShadow> Instance();

    void OnWake() override;
    void OnUpdate() override;

    engine::Ref<engine::Light> mLight;

private:
    std::vector<std::shared_ptr<engine::Material>> mMatList;
};

/// Fades a wall away, through its material's "_animation", while the camera is near the world's x axis.
class WallMatFade final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<WallMatFade>& type);

    void OnStart() override;
    void OnUpdate() override;

    float nDistance = 5;
    float nSpeed = 0.7f;  ///< the seconds of a whole fade
    bool isShow = false;

private:
    engine::Routine ShowWall() { return FadeTo(true); }
    engine::Routine HideWall() { return FadeTo(false); }
    engine::Routine FadeTo(bool shown);

    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::SceneryRenderer> render;
    engine::RoutineHandle _fade;
    bool isShowPlaying = false;
    bool isHidePlaying = false;
};

/// Shows on a plane what the scene's shadow camera sees.
class ShadowScript final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ShadowScript>& type);

    void OnStart() override;
    void OnUpdate() override;

    engine::Ref<engine::Node> plane;

private:
    engine::Ref<engine::Camera> ShadowCamera;
    std::shared_ptr<engine::RenderTexture> mTex;
};

}  // namespace widgets
