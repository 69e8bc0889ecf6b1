/*
 * Checks a sprite's settings and turns its pixel rectangles into texture coordinates, with
 * `OnLoaded` as the gate that `Create` also passes through once the fields are filled.
 */
#include "engine/render/Sprite.h"

#include "engine/scene/TypeBuilder.h"

namespace engine {

void Sprite::Describe(TypeBuilder<Sprite>& type) {
    type.Field("texture", &Sprite::texture)
        .Field("rect", &Sprite::rect)
        .Field("border", &Sprite::border)
        .Field("pivot", &Sprite::pivot)
        .Field("density", &Sprite::density);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec4 border) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->border = border;
    sprite->OnLoaded();
    return sprite;
}

void Sprite::OnLoaded() {
    if (!texture)
        throw Error("a sprite needs a texture");
    // Written this way round, the test also rejects NaN.
    if (!(density > 0))
        throw Error("a sprite's density must be above 0");
    if (rect == Rect())
        rect = Rect::Between({}, texture->Size());
    // The whole-texture default must be filled in first, or it would be refused here as empty.
    if (!(rect.width > 0 && rect.height > 0))
        throw Error("a sprite's rectangle must not be empty");
}

Rect Sprite::OuterUv() const {
    return Rect::Between(rect.Min() / texture->Size(), rect.Max() / texture->Size());
}

Rect Sprite::InnerUv() const {
    // In a 100 x 50 texture, a rectangle from (10, 10) to (50, 30) with a border of (4, 2, 6, 3)
    // gives (0.14, 0.24) to (0.44, 0.54).
    return Rect::Between((rect.Min() + Vec2(border.x, border.y)) / texture->Size(),
                         (rect.Max() - Vec2(border.z, border.w)) / texture->Size());
}

}  // namespace engine
