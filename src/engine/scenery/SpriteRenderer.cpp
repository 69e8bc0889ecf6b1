/*
 * Draws a sprite as one quad in the node's xy plane, using the same local rectangle for the bounds
 * and for the corners.
 */
#include "engine/scenery/SpriteRenderer.h"

namespace engine {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& type) {
    type.Base<SceneryRenderer>().Field("sprite", &SpriteRenderer::sprite).Field("color", &SpriteRenderer::color);
}

Bounds SpriteRenderer::LocalBounds() const {
    // Needs a sprite. A native size of 200 by 100 becomes 2 by 1 units, and a pivot of 0.5 puts x
    // from -1 to 1.
    const Vec2 size = sprite->NativeSize() / CanvasUnitsPerUnit;
    return {{-size * sprite->pivot, 0}, {size * (1.0f - sprite->pivot), 0}};
}

Bounds SpriteRenderer::WorldBounds() const {
    return sprite ? LocalBounds().Transformed(Owner().LocalToWorld()) : Bounds();
}

void SpriteRenderer::Draw(DrawList& list, const DrawList::State& state, const Camera&) const {
    const auto [min, max] = LocalBounds();
    const Node& node = Owner();
    AddQuad(list, state,
            {node.ToWorld(min), node.ToWorld({min.x, max.y, 0}), node.ToWorld(max), node.ToWorld({max.x, min.y, 0})},
            sprite->OuterUv(), color);
}

}  // namespace engine
