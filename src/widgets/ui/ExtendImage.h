#pragma once

#include <array>

#include "engine/ui/Image.h"

namespace widgets::ExtendUI {

/// An image whose horizontal or vertical fill can cut through a sliced sprite, so that a bar's ends keep their shape.
class ExtendImage : public engine::Image {
public:
    static void Describe(engine::TypeBuilder<ExtendImage>& type);

    bool m_SlicedClipMode = false;

protected:
    void OnPopulateMesh(engine::VertexList& mesh) override;

private:
    void GenerateSlicedSprite(engine::VertexList& mesh);
    /// Shortens the slices along the axis to the fill amount, and tells how many are left.
    int CutSlices(int axis);
    engine::Vec4 GetAdjustedBorders(engine::Vec4 border, const engine::Rect& adjusted) const;
    static void AddQuad(engine::VertexList& mesh, engine::Vec2 min, engine::Vec2 max, engine::Color32 color,
                        engine::Vec2 uvMin, engine::Vec2 uvMax);

    std::array<engine::Vec2, 4> s_VertScratch;
    std::array<engine::Vec2, 4> s_UVScratch;
};

}  // namespace widgets::ExtendUI
