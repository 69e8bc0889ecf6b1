/*
 * Copies the alpha of one skeleton slot to a canvas group, and on request to a graphic on the same
 * node. While enabled it listens to the skeleton: an update applies the alpha, and a rebuilding
 * first discards the cached slot pointer. The slot is looked up lazily, and values that have
 * hardly changed are not written again.
 */
#include "widgets/effects/SlotAlphaFollowerGraphic.h"

#include <limits>

#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/CanvasGroup.h"

namespace widgets {

using namespace engine;

namespace {

bool Approximately(float x, float y) {
    // The tolerance is relative: at 0.5 it is 0.0000005. The tiny floor matters for two zeros,
    // whose difference of 0 would otherwise not be less than a tolerance of 0.
    return std::abs(x - y) <
           std::max(1e-6f * std::max(std::abs(x), std::abs(y)), 8 * std::numeric_limits<float>::denorm_min());
}

}  // namespace

void SlotAlphaFollowerGraphic::Describe(TypeBuilder<SlotAlphaFollowerGraphic>& type) {
    type.Base<Component>()
        .Field("skeletonGraphic", &SlotAlphaFollowerGraphic::skeletonGraphic)
        .Field("slotName", &SlotAlphaFollowerGraphic::slotName)
        .Field("syncTextColorAlpha", &SlotAlphaFollowerGraphic::syncTextColorAlpha)
        .Field("debugLog", &SlotAlphaFollowerGraphic::debugLog)
        .Message<&SlotAlphaFollowerGraphic::InvalidateSlot>("InvalidateSlot");
}

void SlotAlphaFollowerGraphic::OnWake() {
    canvasGroup = Owner().Get<CanvasGroup>();
    graphic = Owner().Get<Graphic>();
    FindSkeleton();
}

void SlotAlphaFollowerGraphic::OnEnable() {
    FindSkeleton();
    // Remembered apart from the public field, so that Unsubscribe reaches the skeleton that was
    // subscribed to even if the field has changed since.
    _followed = skeletonGraphic;
    if (!_followed)
        return;
    _followed->onUpdated.Add<&SlotAlphaFollowerGraphic::Apply>(this);
    _followed->onRebuilt.Add<&SlotAlphaFollowerGraphic::OnRebuilt>(this);
    // Applied at once, without waiting for the skeleton's next update.
    Apply();
}

void SlotAlphaFollowerGraphic::FindSkeleton() {
    if (!skeletonGraphic)
        skeletonGraphic = Owner().GetInParents<SkeletonGraphic>();
}

void SlotAlphaFollowerGraphic::Unsubscribe() {
    if (const Ref<SkeletonGraphic> followed = std::exchange(_followed, nullptr)) {
        followed->onUpdated.RemoveOwnedBy(*this);
        followed->onRebuilt.RemoveOwnedBy(*this);
    }
    InvalidateSlot();  // a rebuilding would go unnoticed from now on
}

void SlotAlphaFollowerGraphic::InvalidateSlot() {
    slot = nullptr;
    slotResolved = false;
}

void SlotAlphaFollowerGraphic::OnRebuilt() {
    InvalidateSlot();
    // No real alpha is -1, so the next Apply writes even an unchanged value.
    lastAlpha = -1;
    Apply();
}

void SlotAlphaFollowerGraphic::Resolve() {
    // A skeleton that is not yet valid leaves slotResolved false, so the next Apply tries again.
    if (slotResolved || !_followed || !_followed->IsValid() || slotName.empty())
        return;
    slot = _followed->GetSkeleton()->FindSlot(slotName);
    // Set for a missing slot too, which keeps the search and the warning from repeating at every
    // update. After a change of slotName, InvalidateSlot has to be called for the new name to be
    // looked up.
    slotResolved = true;
    if (!slot && debugLog)
        LogWarning("SlotAlphaFollowerGraphic: slot '{}' not found.", slotName);
}

void SlotAlphaFollowerGraphic::Apply() {
    Resolve();
    if (!slot || !canvasGroup || Approximately(slot->color.a, lastAlpha))
        return;
    const float alpha = lastAlpha = slot->color.a;
    canvasGroup->SetAlpha(alpha);
    if (syncTextColorAlpha && graphic && !Approximately(graphic->Alpha(), alpha))
        graphic->SetAlpha(alpha);
    if (debugLog && !Approximately(alpha, lastLoggedAlpha)) {
        lastLoggedAlpha = alpha;
        LogInfo("SlotAlphaFollowerGraphic: slot '{}' alpha = {:.3f}", slotName, alpha);
    }
}

}  // namespace widgets
