#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scenery/SceneryRenderer.h"

namespace engine {

/// Shows a sprite in the world, in its node's xy plane and with its pivot at the node.
class SpriteRenderer final : public SceneryRenderer {
public:
    static constexpr float CanvasUnitsPerUnit = 100;

    static void Describe(TypeBuilder<SpriteRenderer>& type);

    Bounds WorldBounds() const override;

    std::shared_ptr<Sprite> sprite;
    Color color;

private:
    Bounds LocalBounds() const;
    const Texture* MainTexture() const override { return sprite ? sprite->texture.get() : nullptr; }
    void Draw(DrawList& list, const DrawList::State& state, const Camera& camera) const override;
};

}  // namespace engine
