#pragma once

#include <optional>

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

/// Conversions between the screen, the world and a node's rectangle. `camera` is the canvas's `EventCamera`: empty for
/// an overlay canvas, whose world units are the screen's pixels.
namespace engine {

Vec2 WorldToScreen(Vec3 world, Ref<Camera> camera = {});
/// The point of the node's plane that lies under a screen point; none when the plane is seen edge on or is behind.
std::optional<Vec3> ScreenToWorld(const Node& node, Vec2 screen, Ref<Camera> camera = {});
std::optional<Vec2> ScreenToLocal(const Node& node, Vec2 screen, Ref<Camera> camera = {});
bool ContainsScreenPoint(const Node& node, Vec2 screen, Ref<Camera> camera = {});

/// The upright box on the screen around a rectangle in the node's space.
Rect ScreenBounds(const Node& node, const Rect& local, Ref<Camera> camera = {});
/// The upright box around `target`'s rectangle, in the space of `space`.
Rect RelativeBounds(const Node& space, const Node& target);
/// The `EventCamera` of the canvas above the node.
Ref<Camera> CameraOf(const Node& node);

}  // namespace engine
