#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

/// Shows a texture, such as a download or what a camera draws.
class RawImage : public Graphic {
public:
    static void Describe(TypeBuilder<RawImage>& type);

    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
    /// Gives the node a unit for each pixel shown.
    void SetNativeSize();

    const Texture* MainTexture() const override { return _texture.get(); }

protected:
    void OnPopulateMesh(VertexList& mesh) override;

private:
    std::shared_ptr<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

}  // namespace engine
