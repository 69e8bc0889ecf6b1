#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

/// Several textures copied into one, so that what shows them can be drawn in one call.
struct Atlas {
    /// Makes a square of `side` pixels with `padding` between the textures, which are all scaled down alike if they do
    /// not fit. Throws when there are too many for even a pixel each.
    static Atlas Pack(std::span<const std::shared_ptr<Texture>> textures, int side, int padding);

    std::shared_ptr<Texture> texture;
    std::vector<Rect> parts;  ///< where each texture lies, in texture coordinates
};

}  // namespace engine
