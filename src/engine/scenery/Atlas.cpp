#include "engine/scenery/Atlas.h"

#include <stb_rect_pack.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

/// The places include the padding above and to the right, which may hang over the atlas's edge.
std::vector<stbrp_rect> Arrange(std::span<const std::shared_ptr<Texture>> textures, int side, int padding) {
    constexpr float Shrinkage = 0.95f;
    const int room = side + padding;
    std::vector<stbrp_node> nodes(room);
    std::vector<stbrp_rect> places(textures.size());
    for (float scale = 1; scale * Texture::LongestSide >= 1; scale *= Shrinkage) {
        for (std::size_t i = 0; i < places.size(); ++i) {
            const Vec2i size = glm::max(Vec2i(textures[i]->Size() * scale), 1) + padding;
            places[i] = {.w = size.x, .h = size.y};
        }
        stbrp_context page;
        stbrp_init_target(&page, room, room, nodes.data(), room);
        if (stbrp_pack_rects(&page, places.data(), static_cast<int>(places.size())))
            return places;
    }
    throw Error("{} textures are too many for an atlas of {} pixels", textures.size(), side);
}

/// A pixel of the texture reduced to `size`: the mean of those that it covers, weighted by their alpha.
Color32 ReducedPixel(const Texture& texture, Vec2i size, Vec2i at) {
    const Vec2i whole = texture.Size();
    if (size == whole)
        return texture.Pixel(at.x, at.y);
    const Vec2i from = at * whole / size;
    const Vec2i to = (at + 1) * whole / size;
    Color sum = Color::Clear();
    for (int y = from.y; y < to.y; ++y) {
        for (int x = from.x; x < to.x; ++x) {
            const Color color = texture.Pixel(x, y).ToColor();
            sum = sum + color.WithAlpha(1) * color.a;
        }
    }
    const auto count = static_cast<float>((to.x - from.x) * (to.y - from.y));
    return sum.a > 0 ? (sum * (1 / sum.a)).WithAlpha(sum.a / count) : sum;
}

}  // namespace

Atlas Atlas::Pack(std::span<const std::shared_ptr<Texture>> textures, int side, int padding) {
    Atlas atlas{std::make_shared<Texture>(side, side)};
    const std::vector<stbrp_rect> places = Arrange(textures, side, padding);
    // The edges are drawn out into the padding, so that filtering finds the same colour there.
    const int rim = padding / 2;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Vec2i corner(places[i].x, places[i].y);
        const Vec2i size = Vec2i(places[i].w, places[i].h) - padding;
        for (int y = -rim; y < size.y + rim; ++y)
            for (int x = -rim; x < size.x + rim; ++x)
                atlas.texture->SetPixel(corner.x + x, corner.y + y,
                                        ReducedPixel(*textures[i], size, glm::clamp({x, y}, Vec2i(), size - 1)));
        const Vec2 whole = atlas.texture->Size();
        atlas.parts.push_back(Rect::Between(Vec2(corner) / whole, Vec2(corner + size) / whole));
    }
    if (!textures.empty())
        atlas.texture->filter = textures.front()->filter;
    return atlas;
}

}  // namespace engine
