#pragma once

#include <memory>
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

/// What the views of the merge game share.
namespace merge {

/// The size of a flying icon that has no other to take.
inline constexpr engine::Vec2 DefaultIconSize{80, 80};

/// Does nothing without a node.
void Show(engine::Ref<engine::Node> node, bool shown);

/// The `T` on or below a node, active or not; empty without a node.
template <class T>
engine::Ref<T> FindWithin(engine::Ref<engine::Node> node) {
    return node ? node->GetInChildren<T>(engine::Search::All) : nullptr;
}

/// A picture on top of everything in `layer`, which the pointer passes through.
engine::Ref<engine::Image> CreateFloatingIcon(std::string name, engine::Node& layer,
                                              std::shared_ptr<engine::Sprite> sprite, engine::Vec2 size,
                                              engine::Vec2 point = {});

/// Swells a node from scale 1 by `amplitude` and back, without end and whatever the time scale is.
engine::Tween StartBreathing(engine::Node& node, float amplitude, float hertz);

}  // namespace merge
