#pragma once

#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace engine {

enum class RenderMode { Overlay, Camera, World };
constexpr std::string_view EnumNames(RenderMode) {
    return "Overlay Camera World";
}

/// Draws the graphics below its node. The topmost canvas of a branch is its root: it decides the mode and the camera,
/// and, unless it stands in the world, is sized and scaled to cover the screen. A canvas below it is drawn in its
/// place in the hierarchy, unless it overrides the sorting.
class Canvas final : public Component {
public:
    static void Describe(TypeBuilder<Canvas>& type);
    /// The nearest enabled canvas on the node or above it.
    static Ref<Canvas> Above(const Node& node);

    const Canvas& Root() const;
    bool IsRoot() const { return &Root() == this; }
    /// The canvas whose layer and order count for this one: the nearest that overrides the sorting, or the root.
    const Canvas& Sorter() const;

    RenderMode Mode() const { return Root()._mode; }
    void SetMode(RenderMode mode);
    Ref<Camera> WorldCamera() const { return Root()._camera; }
    void SetWorldCamera(Ref<Camera> camera);
    /// The camera for screen conversions. Empty for an overlay, and for camera mode without a camera, which draws as
    /// one.
    Ref<Camera> EventCamera() const;
    /// Screen pixels a canvas unit.
    float ScaleFactor() const { return Root()._scaleFactor; }

    bool OverridesSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool overrides);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    const std::string& SortingLayer() const { return _sortingLayer; }
    /// One of `Canvases::sortingLayers`; an unknown name sorts as the first.
    void SetSortingLayer(std::string layer);

    /// Sizes and places a root canvas now. It happens by itself at the start of every frame.
    void Fit();

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override { Fit(); }

private:
    RenderMode _mode = RenderMode::Overlay;
    Ref<Camera> _camera;
    float _planeDistance = 100;
    bool _overrideSorting = false;
    int _sortingOrder = 0;
    std::string _sortingLayer = "Default";
    float _scaleFactor = 1;
};

/// `Expand` makes the canvas at least as large as the reference on both axes, and `Shrink` at most.
enum class ScaleMode { Expand, Shrink, MatchWidthOrHeight, ConstantPixelSize };
constexpr std::string_view EnumNames(ScaleMode) {
    return "Expand Shrink MatchWidthOrHeight ConstantPixelSize";
}

/// Scales the root canvas of its node with the screen.
class CanvasScaler final : public Component {
public:
    static void Describe(TypeBuilder<CanvasScaler>& type);

    float ScaleFor(Vec2 screenSize) const;
    void OnEnable() override;

    ScaleMode mode = ScaleMode::Expand;
    Vec2 referenceResolution{1080, 2400};
    float match = 0;  ///< for `MatchWidthOrHeight`: 0 follows the width, 1 the height
};

}  // namespace engine
