/*
 * Draws a texture as a single quad over the node's rectangle, or nothing when that is empty.
 */
#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::Describe(TypeBuilder<RawImage>& type) {
    type.Base<Graphic>().Field("texture", &RawImage::_texture).Field("uvRect", &RawImage::_uvRect);
}

void RawImage::SetNativeSize() {
    if (!_texture)
        return;
    Owner().SetAnchors(Owner().AnchorMin());
    // A mirrored `_uvRect` has a negative size: 256 pixels at -0.5 give 128 units.
    Owner().SetSizeDelta(_texture->Size() * glm::abs(_uvRect.Size()));
}

void RawImage::OnPopulateMesh(VertexList& mesh) {
    if (const Rect rect = Owner().LocalRect(); rect.width > 0 && rect.height > 0)
        mesh.AddQuad(rect, GetColor(), _uvRect);
}

}  // namespace engine
