/*
 * `Shadow` rebuilds its graphic's vertex stream with a shadow in front of the originals in the
 * list, and setting its distance, like switching an effect on or off, marks the mesh dirty.
 */
#include "engine/ui/MeshEffect.h"

namespace engine {

void MeshEffect::Describe(TypeBuilder<MeshEffect>& type) {
    type.Base<Component>();
}

void MeshEffect::SetGraphicDirty() const {
    if (const Ref<Graphic> graphic = GetGraphic())
        graphic->SetVerticesDirty();
}

void Shadow::Describe(TypeBuilder<Shadow>& type) {
    type.Base<MeshEffect>()
        .Field("effectColor", &Shadow::_effectColor)
        .Field("effectDistance", &Shadow::_effectDistance)
        .Field("useGraphicAlpha", &Shadow::_useGraphicAlpha);
}

void Shadow::SetEffectDistance(Vec2 distance) {
    _effectDistance = distance;
    SetGraphicDirty();
}

void Shadow::ModifyMesh(VertexList& mesh) {
    std::vector<Vertex> stream;
    mesh.GetStream(stream);
    stream.reserve(stream.size() * 2);
    ApplyShadow(stream, _effectColor, 0, stream.size(), _effectDistance);
    mesh.SetStream(stream);
}

// The copies at the end of the stream keep the original look, and the vertices in place become the
// shadow, so it comes first. `end` is fixed beforehand, so the loop never reaches its own copies.
void Shadow::ApplyShadow(std::vector<Vertex>& stream, Color32 color, std::size_t start, std::size_t end,
                         Vec2 offset) const {
    for (std::size_t i = start; i < end; ++i) {
        // Copied by value, since `push_back` may move the storage; `shadow` is taken only
        // afterwards.
        const Vertex original = stream.at(i);
        stream.push_back(original);
        Vertex& shadow = stream[i];
        shadow.position += Vec3(offset, 0);
        shadow.color = color;
        if (_useGraphicAlpha)
            shadow.color.a = Color32::Scale(color.a, original.color.a);
        shadow.silhouette = true;
    }
}

}  // namespace engine
