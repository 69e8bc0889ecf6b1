#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {
class CanvasGroup;
class Graphic;
class SkeletonGraphic;
}  // namespace engine

namespace widgets {

/// Gives its canvas group the alpha of a skeleton's slot, so that a label fades with the animation that it sits on.
class SlotAlphaFollowerGraphic final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SlotAlphaFollowerGraphic>& type);

    /// The slot is looked up anew when it is next needed.
    void InvalidateSlot();

    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override { Unsubscribe(); }

    /// When it is not set, the nearest one on the node or above.
    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::string slotName = "zi";
    bool syncTextColorAlpha = true;
    bool debugLog = false;

private:
    void FindSkeleton();
    void Unsubscribe();
    void OnRebuilt();
    void Resolve();
    void Apply();

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Graphic> graphic;
    engine::Ref<engine::SkeletonGraphic> _followed;
    const engine::Skeleton::Slot* slot = nullptr;  ///< of `_followed`, whose rebuilding ends it
    bool slotResolved = false;
    float lastAlpha = -1;
    float lastLoggedAlpha = -1;
};

}  // namespace widgets
