/*
 * Feeds changing values into materials: a sound's spectrum as a texture, a shadow's position and
 * light direction, the progress of a wall's fade, and a shadow camera's picture. The four
 * components do not call one another. Each prepares in OnWake or OnStart and then works in
 * OnUpdate, which returns early or writes nothing while something it needs is missing. For the
 * wall, OnUpdate only decides which way to fade, and a routine spread over several frames changes
 * the material.
 */
#include "widgets/effects/MaterialDrivers.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scenery/Light.h"
#include "engine/scenery/MeshRenderer.h"
#include "host/assets/ExtendSoundComponent.h"
#include "host/base/GameEntry.h"

namespace widgets {

using namespace engine;

namespace {

struct LastShadow {
    Ref<TestShadow> instance;
};

}  // namespace

void MusicTexture::Describe(TypeBuilder<MusicTexture>& type) {
    type.Base<Component>()
        .Field("material", &MusicTexture::material)
        .Field("delay", &MusicTexture::delay)
        .Field("multiplyer", &MusicTexture::multiplyer)
        .Field("filterMode", &MusicTexture::filterMode)
        .Field("numSamples", &MusicTexture::numSamples);
}

void MusicTexture::OnStart() {
    dataTexture = std::make_shared<Texture>(numSamples, 1);
    dataTexture->filter = filterMode;
    dataTexture->holdsData = true;
    if (material)
        material->SetTexture("_MusicData", dataTexture);
    // Both buffers match the texture's row of numSamples pixels, because OnUpdate indexes them by
    // pixel. Changing numSamples afterwards resizes nothing.
    spectrum.resize(numSamples);
    spactrumDataDelay.resize(numSamples);
}

void MusicTexture::OnUpdate() {
    if (!dataTexture || !host::ExtendSoundComponent::GetSpectrumData(host::GameEntry::Sound(), spectrum, 0))
        return;
    const float step = delay * The<Time>().Delta();
    const std::span<Color32> pixels = dataTexture->EditPixels();
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        const float target = spectrum[k] * multiplyer;
        float& shown = spactrumDataDelay[k];
        // A rising value stops at its target, but a falling one is held only at 0 and may dip
        // below the target by up to a step. With step 0.1 and target 0.5, 0.45 goes to 0.5, then
        // to 0.4, then back to 0.5.
        shown = shown < target ? std::min(shown + step, target) : std::max(shown - step, 0.0f);
        _color.r = shown * 255;
        pixels[k] = _color;
    }
}

void TestShadow::Describe(TypeBuilder<TestShadow>& type) {
    type.Base<Component>().Field("mLight", &TestShadow::mLight);
}

Ref<TestShadow> TestShadow::Instance() {
    return The<LastShadow>().instance;
}

void TestShadow::OnWake() {
    The<LastShadow>().instance = this;
    // The materials are gathered once, so meshes that are added below the node later are not
    // reached.
    for (const Ref<MeshRenderer> renderer : Owner().GetAllInChildren<MeshRenderer>())
        if (const std::shared_ptr<Material>& material = renderer->OwnMaterial())
            mMatList.push_back(material);
}

void TestShadow::OnUpdate() {
    // Without a light the materials keep the values last written to them.
    if (!mLight)
        return;
    for (const std::shared_ptr<Material>& material : mMatList) {
        material->SetVector("_WorldPos", {Owner().Position(), 0});
        material->SetVector("_ShadowProjDir", {mLight->Owner().Forward(), 0});
        material->SetVector("_ShadowPlane", {0, 1, 0, 0.1f});
        material->SetVector("_ShadowFadeParams", {0, 1.5f, 0.7f, 0});
        material->SetFloat("_ShadowFalloff", 1.35f);
    }
}

void WallMatFade::Describe(TypeBuilder<WallMatFade>& type) {
    type.Base<Component>()
        .Field("nDistance", &WallMatFade::nDistance)
        .Field("nSpeed", &WallMatFade::nSpeed)
        .Field("isShow", &WallMatFade::isShow);
}

void WallMatFade::OnStart() {
    mainCamera = Camera::Main();
    render = Owner().Get<SceneryRenderer>();
}

void WallMatFade::OnUpdate() {
    if (!mainCamera || !render || !render->SharedMaterial())
        return;
    const Vec3 eye = mainCamera->Owner().Position();
    // This is the distance from the x axis, so the camera's own x plays no part. At y 3 and z 4 it
    // is 5, which is not more than an nDistance of 5, so the wall is to be hidden.
    const bool wanted = std::hypot(eye.y, eye.z) > nDistance;
    const bool underWay = wanted ? isShowPlaying : isHidePlaying;
    // Clears the opposite fade's flag and tells whether it was set. A half-done hiding leaves
    // isShow true, so without this a camera that moves out again would find isShow equal to
    // wanted, and the wall would stay half faded.
    const bool turnsBack = std::exchange(wanted ? isHidePlaying : isShowPlaying, false);
    const bool cutShort = underWay && !_fade.IsRunning();  // by deactivating the node
    if (turnsBack || cutShort || (!underWay && isShow != wanted)) {
        _fade.Stop();
        _fade = StartRoutine(wanted ? ShowWall() : HideWall());
    }
}

Routine WallMatFade::FadeTo(bool shown) {
    constexpr std::string_view Property = "_animation";
    // Refers to the member flag itself. A routine that is stopped midway never clears it, which is
    // how OnUpdate recognises a fade that was turned back or cut short.
    bool& isPlaying = shown ? isShowPlaying : isHidePlaying;
    isPlaying = true;

    const std::shared_ptr<Material> material = render->OwnMaterial();
    const float from = material->GetFloat(Property, 1);
    const float to = shown ? 1 : 0;
    // Only the remaining part of the fade takes time: showing from 0.4 with nSpeed 0.7 lasts 0.6 *
    // 0.7 = 0.42 seconds. At the goal already, the duration is 0 and the loop is skipped.
    const float duration = (shown ? 1 - from : from) * nSpeed;
    const std::int64_t begun = The<Time>().Frame();
    for (float elapsed = 0; elapsed < duration;) {
        if (elapsed > 0)
            material->SetFloat(Property, Lerp(from, to, elapsed / duration));
        elapsed += The<Time>().DeltaFor(begun);
        co_await EndOfFrame();
    }
    material->SetFloat(Property, to);
    isPlaying = false;
    isShow = shown;
}

void ShadowScript::Describe(TypeBuilder<ShadowScript>& type) {
    type.Base<Component>().Field("plane", &ShadowScript::plane);
}

void ShadowScript::OnStart() {
    constexpr int Side = 256;
    if (const Ref<Node> node = The<Scene>().Find("SceneRoot/ShadowCamera"))
        ShadowCamera = node->Get<Camera>();
    if (!ShadowCamera)
        return;
    mTex = std::make_shared<RenderTexture>(Side, Side);
    mTex->name = std::to_string(The<Random>().Range(0, 100));
    ShadowCamera->target = mTex;
}

void ShadowScript::OnUpdate() {
    // Looked up each frame, so another plane can be assigned while running.
    const Ref<SceneryRenderer> renderer = ShadowCamera && plane ? plane->Get<SceneryRenderer>() : nullptr;
    if (renderer && renderer->OwnMaterial())
        renderer->OwnMaterial()->SetTexture(Material::MainTextureName, mTex);
}

}  // namespace widgets
