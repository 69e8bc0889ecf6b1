/*
 * Decides whether groups let a node be interacted with, and has Canvases gather its order anew
 * when a group is switched on or off.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ui/Canvases.h"

namespace engine {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
    type.Base<Component>()
        .Field("alpha", &CanvasGroup::_alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// The nearest enabled group that forbids interaction or ignores its parents decides. An
// interactable group with ignoreParentGroups thus yields true even below one that forbids.
bool CanvasGroup::AllowsInteraction(const Node& node) {
    for (const Node* each = &node; each; each = each->Parent().Get()) {
        const Ref<CanvasGroup> group = each->Get<CanvasGroup>();
        if (group && group->IsEnabled() && (!group->interactable || group->ignoreParentGroups))
            return group->interactable;
    }
    return true;
}

// Needs no invalidation, since Canvases reads the alpha anew whenever it updates its scopes.
void CanvasGroup::SetAlpha(float alpha) {
    _alpha = Clamp01(alpha);
}

void CanvasGroup::OnEnable() {
    The<Canvases>().InvalidateOrder();
}

void CanvasGroup::OnDisable() {
    The<Canvases>().InvalidateOrder();
}

}  // namespace engine
