#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

/// A picture that is a part of a texture, usually of an atlas.
class Sprite final : public Asset {
public:
    static void Describe(TypeBuilder<Sprite>& type);
    /// An empty `rect` stands for the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {}, Vec4 border = {});
    void OnLoaded() override;

    /// In canvas units.
    Vec2 NativeSize() const { return rect.Size() / density; }
    bool HasBorder() const { return border != Vec4(); }
    /// The texture coordinates of the whole picture, and of the part inside the border.
    Rect OuterUv() const;
    Rect InnerUv() const;

    std::shared_ptr<Texture> texture;
    Rect rect;    ///< in pixels, from the texture's lower left
    Vec4 border;  ///< left, bottom, right and top, in pixels: what a sliced image does not stretch
    Vec2 pivot{0.5f};
    float density = 1;  ///< pixels a canvas unit
};

}  // namespace engine
