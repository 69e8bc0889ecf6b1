/*
 * Makes the engine's classes known by adding its components and data assets to the registry,
 * grouped by area. The loaders take another route: two of the steps hand them to the shared
 * `Assets` that `The` finds, not to the registry passed in.
 */
#include "engine/Module.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Bundle.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scenery/DebugLines.h"
#include "engine/scenery/Light.h"
#include "engine/scenery/MeshRenderer.h"
#include "engine/scenery/ParticleSystem.h"
#include "engine/scenery/SpriteRenderer.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Loaders.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectClip.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// The caller supplies only the registry, so `Assets` must already be reachable through `The` when
// this runs.
void RegisterTypes(TypeRegistry& types) {
    // The classes are named as template arguments, so a class added to one of these lists needs
    // its header among the includes above.
    types.Add<TextAsset, BundleManifest>();
    types.Add<BoxCollider, BoxCollider2D, CircleCollider2D, SphereCollider, PhysicsRaycaster>();
    types.Add<Camera, Material, Sprite>();
    types.Add<Light, Mesh, MeshFilter, MeshRenderer, SkinnedMeshRenderer, SpriteRenderer>();
    types.Add<DebugLineRenderer, ParticleRenderer, ParticleSystem>();
    types.Add<Canvas, CanvasGroup, CanvasScaler, Graphic, Image, RawImage, RectClip, Shadow, Text>();
    types.Add<Button, EventTrigger, InputField, ScrollView, Selectable, Toggle, ToggleGroup>();
    types.Add<GridLayout, HorizontalLayout, LayoutElement, SizeFitter, VerticalLayout>();
    types.Add<Animator, AnimatorController, SkeletonData, SkeletonGraphic>();
    AddDrawingLoaders(The<Assets>());
    types.Add<AudioGroup, AudioListener, AudioSource>();
    // These loaders come from a static member of `AudioClip`, which itself is in none of the lists
    // above.
    AudioClip::AddLoaders(The<Assets>());
}

}  // namespace engine
