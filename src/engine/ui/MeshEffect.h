#pragma once

#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

/// Rewrites the mesh of the graphic on its node, each time that is rebuilt. The enabled effects run in their order.
class MeshEffect : public Component {
public:
    static void Describe(TypeBuilder<MeshEffect>& type);

    virtual void ModifyMesh(VertexList& mesh) = 0;

    Ref<Graphic> GetGraphic() const { return Owner().Get<Graphic>(); }
    /// Marks the graphic's mesh dirty, if there is a graphic.
    void SetGraphicDirty() const;

    void OnEnable() override { SetGraphicDirty(); }
    void OnDisable() override { SetGraphicDirty(); }
};

/// Puts a shifted copy of one colour behind the graphic.
class Shadow : public MeshEffect {
public:
    static void Describe(TypeBuilder<Shadow>& type);

    Color EffectColor() const { return _effectColor; }
    Vec2 EffectDistance() const { return _effectDistance; }
    void SetEffectDistance(Vec2 distance);

    void ModifyMesh(VertexList& mesh) override;

protected:
    /// Appends a copy of the vertices from `start` up to `end`, then shifts and recolours the originals.
    void ApplyShadow(std::vector<Vertex>& stream, Color32 color, std::size_t start, std::size_t end, Vec2 offset) const;

private:
    Color _effectColor{0, 0, 0, 0.5f};
    Vec2 _effectDistance{1, -1};
    bool _useGraphicAlpha = true;
};

}  // namespace engine
