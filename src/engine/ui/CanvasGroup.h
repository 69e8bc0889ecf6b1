#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Fades the graphics of its node and those below, and can make them deaf to the pointer. No mesh is rebuilt for it.
class CanvasGroup final : public Component {
public:
    static void Describe(TypeBuilder<CanvasGroup>& type);
    /// Whether no group on the node or above it forbids interaction.
    static bool AllowsInteraction(const Node& node);

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);

    void OnEnable() override;
    void OnDisable() override;

    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

private:
    float _alpha = 1;
};

}  // namespace engine
