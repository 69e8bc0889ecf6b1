/*
 * Finds the canvas that governs a node, and fits root canvases to the screen or to a camera's
 * view. `Root` and `Sorter` climb from canvas to enclosing canvas, so mode, camera and scale come
 * from the top, while the sorting may stop earlier. Setters that affect drawing order invalidate
 * the order kept by `Canvases`. `Fit` takes the scale from a `CanvasScaler` on the same node, then
 * sizes the node in canvas units and places it.
 */
#include "engine/ui/Canvas.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Screen.h"
#include "engine/ui/Canvases.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

Canvas* Enclosing(const Canvas& canvas) {
    // The search starts at the parent, as `Above` would otherwise find this canvas itself. Null
    // means that it is a root.
    const Ref<Node> parent = canvas.Owner().Parent();
    return parent ? Canvas::Above(*parent).Get() : nullptr;
}

template <class T>
void Resort(T& field, T value) {
    field = std::move(value);
    The<Canvases>().InvalidateOrder();
}

/// Sets only what differs, since a move makes the whole branch work out its matrices again.
void Place(Node& node, Vec3 position, Quat rotation, float scale) {
    Vec3 localScale(scale);
    if (const Ref<Node> parent = node.Parent()) {
        const Vec3 outer = parent->WorldScale();
        // A parent flattened to 0 on some axis cannot be divided out, so the scale is then set as
        // it is.
        if (outer.x * outer.y * outer.z != 0)
            localScale /= outer;
        position = parent->ToLocal(position);
        rotation = glm::inverse(parent->Rotation()) * rotation;
    }
    node.SetLocalScale(localScale);
    if (node.LocalRotation() != glm::normalize(rotation))
        node.SetLocalRotation(rotation);
    if (node.LocalPosition() != position)
        node.SetLocalPosition(position);
}

}  // namespace

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Base<Component>()
        .Field("mode", &Canvas::_mode)
        .Field("camera", &Canvas::_camera)
        .Field("planeDistance", &Canvas::_planeDistance)
        .Field("overrideSorting", &Canvas::_overrideSorting)
        .Field("sortingOrder", &Canvas::_sortingOrder)
        .Field("sortingLayer", &Canvas::_sortingLayer);
}

Ref<Canvas> Canvas::Above(const Node& node) {
    for (const Node* each = &node; each; each = each->Parent().Get())
        if (const Ref<Canvas> canvas = each->Get<Canvas>(); canvas && canvas->IsEnabled())
            return canvas;
    return nullptr;
}

const Canvas& Canvas::Root() const {
    const Canvas* outer = Enclosing(*this);
    return outer ? outer->Root() : *this;
}

const Canvas& Canvas::Sorter() const {
    const Canvas* outer = _overrideSorting ? nullptr : Enclosing(*this);
    return outer ? outer->Sorter() : *this;
}

Ref<Camera> Canvas::EventCamera() const {
    const Canvas& root = Root();
    if (root._mode == RenderMode::Overlay)
        return nullptr;
    // Only a world canvas falls back to the main camera. Camera mode without a camera returns an
    // empty one, and `Fit` then treats it as an overlay.
    return root._camera || root._mode == RenderMode::Camera ? root._camera : Camera::Main();
}

void Canvas::SetMode(RenderMode mode) {
    Resort(_mode, mode);
    Fit();
}

void Canvas::SetWorldCamera(Ref<Camera> camera) {
    Resort(_camera, camera);
    Fit();
}

void Canvas::SetOverrideSorting(bool overrides) {
    Resort(_overrideSorting, overrides);
}

void Canvas::SetSortingOrder(int order) {
    Resort(_sortingOrder, order);
}

void Canvas::SetSortingLayer(std::string layer) {
    Resort(_sortingLayer, std::move(layer));
}

void Canvas::Fit() {
    if (!IsActiveAndEnabled() || _mode == RenderMode::World || !IsRoot())
        return;
    Node& node = Owner();
    const Ref<Camera> camera = EventCamera();
    const Vec2 pixels = camera ? camera->PixelSize() : The<Screen>().Size();
    const Ref<CanvasScaler> scaler = node.Get<CanvasScaler>();
    // The factor must be stored before the size is worked out from it: 540 x 1200 pixels at factor
    // 0.5 make a canvas of 1080 x 2400 units.
    if (const float scale = scaler && scaler->IsEnabled() ? scaler->ScaleFor(pixels) : 1; scale != _scaleFactor)
        Resort(_scaleFactor, scale);

    if (node.AnchorMin() != node.AnchorMax())
        node.SetAnchors(Vec2(0.5f));
    node.SetPivot(Vec2(0.5f));
    node.SetSizeDelta(pixels / _scaleFactor);
    // The scale makes the canvas as high as the camera's view at the plane distance: a half height
    // of 5 and 2400 units give 10 / 2400. An overlay has one world unit a pixel, with its centre
    // at half the screen size.
    if (camera)
        Place(node, camera->ViewportToWorld({0.5f, 0.5f, _planeDistance}), camera->Owner().Rotation(),
              2 * camera->HalfHeightAt(_planeDistance) / node.Size().y);
    else
        Place(node, Vec3(pixels / 2.0f, 0), Quat(1, 0, 0, 0), _scaleFactor);
}

void Canvas::OnEnable() {
    The<Canvases>()._canvases.push_back(this);
    The<EventSystem>();
    The<Canvases>().InvalidateOrder();
    Fit();
}

void Canvas::OnDisable() {
    std::erase(The<Canvases>()._canvases, this);
    The<Canvases>().InvalidateOrder();
}

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& type) {
    type.Base<Component>()
        .Field("mode", &CanvasScaler::mode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("match", &CanvasScaler::match);
}

float CanvasScaler::ScaleFor(Vec2 screenSize) const {
    // For a reference of 1080 x 2400, a screen of 1080 x 1920 gives ratios 1 and 0.8. `Expand`
    // takes 0.8, for a canvas of 1350 x 2400, and `Shrink` takes 1, for 1080 x 1920.
    const Vec2 ratio = screenSize / glm::max(referenceResolution, 1.0f);
    switch (mode) {
        case ScaleMode::Expand: return std::min(ratio.x, ratio.y);
        case ScaleMode::Shrink: return std::max(ratio.x, ratio.y);
        // Blends the ratios by their powers, not linearly, so opposite ones cancel out: 2 and 0.5
        // at a match of 0.5 give 1.
        case ScaleMode::MatchWidthOrHeight: return ratio.x * std::pow(ratio.y / ratio.x, Clamp01(match));
        case ScaleMode::ConstantPixelSize: break;
    }
    return 1;
}

void CanvasScaler::OnEnable() {
    // The canvas may have been fitted before this scaler was enabled, so it is fitted again at
    // once.
    if (const Ref<Canvas> canvas = Owner().Get<Canvas>())
        canvas->Fit();
}

}  // namespace engine
