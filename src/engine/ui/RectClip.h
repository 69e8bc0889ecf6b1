#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/HitFilter.h"

namespace engine {

/// Cuts the graphics below its node off at the node's rectangle, for the eye and for the pointer. Every frame each of
/// them gets `Graphic::SetClipRect` and `Graphic::Cull`. A canvas that overrides the sorting escapes the clip.
class RectClip final : public Component, public HitFilter {
public:
    static void Describe(TypeBuilder<RectClip>& type);

    bool AcceptsHit(Vec2 screenPoint, Ref<Camera> camera) const override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
