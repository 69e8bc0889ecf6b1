/*
 * Draws a filled image as up to nine quads, so that a horizontal or vertical fill keeps the
 * sprite's borders in shape. `GenerateSlicedSprite` sets up four cut points per axis in the
 * scratch arrays, `CutSlices` shortens them to the fill amount, and what remains is emitted quad
 * by quad.
 */
#include "widgets/ui/ExtendImage.h"

namespace widgets::ExtendUI {

using namespace engine;

void ExtendImage::Describe(TypeBuilder<ExtendImage>& type) {
    type.Base<Image>().Field("m_SlicedClipMode", &ExtendImage::m_SlicedClipMode);
}

void ExtendImage::OnPopulateMesh(VertexList& mesh) {
    const bool straight = GetFillMethod() == FillMethod::Horizontal || GetFillMethod() == FillMethod::Vertical;
    if (m_SlicedClipMode && GetImageType() == ImageType::Filled && straight && ShownSprite() &&
        ShownSprite()->HasBorder())
        GenerateSlicedSprite(mesh);
    else
        Image::OnPopulateMesh(mesh);
}

void ExtendImage::GenerateSlicedSprite(VertexList& mesh) {
    const Sprite& sprite = *ShownSprite();
    const Rect rect = Owner().LocalRect();
    // An empty rectangle adds no quads, and put this way the test also turns away sizes that are
    // not numbers.
    if (!(rect.width > 0 && rect.height > 0))
        return;
    const Vec4 border = GetAdjustedBorders(sprite.border / PixelsPerUnit(), rect);
    // The points run from the lower outer corner through the two inner ones to the upper outer
    // corner. Taking x from one and y from another gives any corner of the 3 by 3 grid.
    s_VertScratch = {rect.Min(), rect.Min() + Vec2(border.x, border.y), rect.Max() - Vec2(border.z, border.w),
                     rect.Max()};
    s_UVScratch = {sprite.OuterUv().Min(), sprite.InnerUv().Min(), sprite.InnerUv().Max(), sprite.OuterUv().Max()};

    const int axis = GetFillMethod() == FillMethod::Horizontal ? 0 : 1;
    Vec2i cells(3);
    cells[axis] = CutSlices(axis);
    const auto corner = [](const std::array<Vec2, 4>& slices, int x, int y) { return Vec2(slices[x].x, slices[y].y); };
    for (int x = 0; x < cells.x; ++x)
        for (int y = 0; y < cells.y; ++y)
            if (FillsCenter() || x != 1 || y != 1)
                AddQuad(mesh, corner(s_VertScratch, x, y), corner(s_VertScratch, x + 1, y + 1), GetColor(),
                        corner(s_UVScratch, x, y), corner(s_UVScratch, x + 1, y + 1));
}

int ExtendImage::CutSlices(int axis) {
    // With slices at 0, 10, 90 and 100, a fill of 0.95 cuts at 95, in the last slice, and shows
    // half of that border's texture. A fill of 0.5 cuts at 50 and fits the whole centre texture
    // between 10 and 50.
    const float cut = Lerp(s_VertScratch[0][axis], s_VertScratch[3][axis], FillAmount());
    const int last = cut >= s_VertScratch[2][axis] ? 3 : cut >= s_VertScratch[1][axis] ? 2 : 1;
    // Must be measured before the next line overwrites the slice's end.
    const float kept = InverseLerp(s_VertScratch[last - 1][axis], s_VertScratch[last][axis], cut);
    s_VertScratch[last][axis] = cut;
    if (last != 2)  // the centre is squeezed, not cut
        s_UVScratch[last][axis] = Lerp(s_UVScratch[last - 1][axis], s_UVScratch[last][axis], kept);
    return last;
}

Vec4 ExtendImage::GetAdjustedBorders(Vec4 border, const Rect& adjusted) const {
    for (const int axis : {0, 1}) {
        const float size = adjusted.Size()[axis];
        const float sum = border[axis] + border[axis + 2];
        float scale = Owner().Size()[axis] != 0 ? size / Owner().Size()[axis] : 1;
        // Borders that do not fit shrink together: 20 and 20 in a width of 30 are scaled by 0.75
        // to 15 each.
        if (sum != 0 && sum * scale > size)
            scale = size / sum;
        border[axis] *= scale;
        border[axis + 2] *= scale;
    }
    return border;
}

void ExtendImage::AddQuad(VertexList& mesh, Vec2 min, Vec2 max, Color32 color, Vec2 uvMin, Vec2 uvMax) {
    mesh.AddQuad({Vertex{{min, 0}, color, uvMin}, Vertex{{min.x, max.y, 0}, color, {uvMin.x, uvMax.y}},
                  Vertex{{max, 0}, color, uvMax}, Vertex{{max.x, min.y, 0}, color, {uvMax.x, uvMin.y}}});
}

}  // namespace widgets::ExtendUI
