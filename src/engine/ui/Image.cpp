/*
 * Turns a sprite into quads or a fan of triangles, and tests pointer hits against its pixels.
 * `Slice` lays out three columns and three rows, with matching lines in the node's space and the
 * texture's. `OnPopulateMesh` draws from these lines and `AcceptsHit` maps the pointer back
 * through them, so a change to `Slice` moves both together. Setters that can affect the preferred
 * size also alert the layouts, but only when the value really changed.
 */
#include "engine/ui/Image.h"

#include "engine/ui/ScreenSpace.h"

namespace engine {
namespace {

/// The point of a rectangle at fractions of its sides.
Vec2 At(const Rect& rect, Vec2 fraction) {
    return rect.Min() + rect.Size() * fraction;
}

/// Where the ray from the middle of the unit square leaves it. Turns run anticlockwise from straight down.
Vec2 RimOfSquare(float turns) {
    // Dividing by the larger part stretches the direction to the rim: an eighth of a turn points
    // to (0.71, -0.71), becomes (0.5, -0.5) and ends in the corner (1, 0).
    const Vec2 direction(std::sin(turns * 2 * Pi), -std::cos(turns * 2 * Pi));
    return 0.5f + direction * (0.5f / std::max(std::abs(direction.x), std::abs(direction.y)));
}

}  // namespace

void Image::Describe(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field("sprite", &Image::_sprite)
        .Field("type", &Image::_imageType)
        .Field("preserveAspect", &Image::_preserveAspect)
        .Field("fillCenter", &Image::_fillCenter)
        .Field("fillMethod", &Image::_fillMethod)
        .Field("fillAmount", &Image::_fillAmount)
        .Field("fillOrigin", &Image::_fillOrigin)
        .Field("fillClockwise", &Image::_fillClockwise)
        .Field("pixelsPerUnitMultiplier", &Image::_pixelsPerUnitMultiplier)
        .Field("alphaHitThreshold", &Image::alphaHitThreshold)
        .Message<&Image::SetNativeSize>("SetNativeSize");
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (Change(_sprite, std::move(sprite)))
        SetLayoutDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> sprite) {
    if (Change(_overrideSprite, std::move(sprite)))
        SetLayoutDirty();
}

// `PreferredSize` depends on the type, so the layouts must hear of it too.
void Image::SetImageType(ImageType type) {
    if (Change(_imageType, type))
        SetLayoutDirty();
}

// The floor of 0.01 keeps a zero or negative multiplier from making the borders infinite or
// negative.
float Image::PixelsPerUnit() const {
    return (ShownSprite() ? ShownSprite()->density : 1) * std::max(_pixelsPerUnitMultiplier, 0.01f);
}

void Image::SetNativeSize() {
    if (!ShownSprite())
        return;
    Owner().SetAnchors(Owner().AnchorMin());
    Owner().SetSizeDelta(ShownSprite()->NativeSize());
}

const Texture* Image::MainTexture() const {
    return ShownSprite() ? ShownSprite()->texture.get() : nullptr;
}

float Image::PreferredSize(int axis) const {
    const Sprite* sprite = ShownSprite().get();
    if (!sprite)
        return 0;
    // The border holds the low sides in x and y and the high ones in z and w, so `axis` and `axis
    // + 2` are opposite sides. Borders of 10 and 14 pixels at 2 pixels a unit ask for 12 units,
    // with nothing for the middle, which stretches.
    if (_imageType == ImageType::Sliced)
        return (sprite->border[axis] + sprite->border[axis + 2]) / PixelsPerUnit();
    return sprite->NativeSize()[axis];
}

bool Image::AcceptsHit(Vec2 screenPoint, Ref<Camera> camera) const {
    // The default threshold of 0 accepts the point without reading the texture.
    if (alphaHitThreshold <= 0 || !ShownSprite())
        return true;
    const std::optional<Vec2> local = ScreenToLocal(Owner(), screenPoint, camera);
    const Slices slices = Slice();
    if (!local || !Rect::Between(slices.position[0], slices.position[3]).Contains(*local))
        return false;
    Vec2 uv;
    for (const int axis : {0, 1}) {
        const float at = (*local)[axis];
        // Finds the column or row of the point, then its place in the texture. With lines at 0,
        // 10, 90 and 100 that map to 0, 0.25, 0.75 and 1, a point at 50 is halfway through the
        // middle one and reads at 0.5.
        const int i = at < slices.position[1][axis] ? 0 : at < slices.position[2][axis] ? 1 : 2;
        uv[axis] = Lerp(slices.uv[i][axis], slices.uv[i + 1][axis],
                        InverseLerp(slices.position[i][axis], slices.position[i + 1][axis], at));
    }
    return ShownSprite()->texture->Sample(uv).a >= alphaHitThreshold;
}

Image::Slices Image::Slice() const {
    const Sprite* sprite = ShownSprite().get();
    Rect rect = Owner().LocalRect();
    const Rect outer = sprite ? sprite->OuterUv() : Rect{0, 0, 1, 1};
    Rect inner = outer;
    Vec2 low;
    Vec2 high;
    if (sprite && _imageType == ImageType::Sliced && sprite->HasBorder()) {
        inner = sprite->InnerUv();
        low = Vec2(sprite->border.x, sprite->border.y) / PixelsPerUnit();
        high = Vec2(sprite->border.z, sprite->border.w) / PixelsPerUnit();
        // Borders that do not fit shrink on both axes, so that round corners stay round.
        const Vec2 room = rect.Size() / glm::max(low + high, 1e-6f);
        // Borders of 20 and 20 in a width of 30 give 0.75, so each shrinks to 15 if the height
        // leaves at least as much room. The tiny floor above avoids a division by zero on an axis
        // without borders.
        const float shrink = std::min({1.0f, room.x, room.y});
        low *= shrink;
        high *= shrink;
    } else if (sprite && _preserveAspect) {
        // The smaller ratio makes the picture fit on both axes: 100 by 50 pixels in a node of 200
        // by 200 become 200 by 100. The picture is laid around the node's pivot, so a pivot of 0.5
        // centres it.
        const Vec2 ratio = rect.Size() / sprite->rect.Size();
        const Vec2 size = sprite->rect.Size() * std::min(ratio.x, ratio.y);
        rect = Rect::Between(-size * Owner().Pivot(), size * (1.0f - Owner().Pivot()));
    }
    return {{rect.Min(), rect.Min() + low, rect.Max() - high, rect.Max()},
            {outer.Min(), inner.Min(), inner.Max(), outer.Max()}};
}

void Image::OnPopulateMesh(VertexList& mesh) {
    // The negated test also turns away a size that is not a number.
    if (!(Owner().Size().x > 0 && Owner().Size().y > 0))
        return;
    const auto& [position, uv] = Slice();
    // A full fill needs no cutting and takes the ordinary path below.
    if (_imageType == ImageType::Filled && _fillAmount < 1) {
        PopulateFilled(mesh, Rect::Between(position[0], position[3]), Rect::Between(uv[0], uv[3]));
        return;
    }

    // Without borders the whole texture range belongs to the middle cell, so that cell is left out
    // only when there are borders to show.
    const bool hollow = !_fillCenter && _imageType == ImageType::Sliced && ShownSprite() && ShownSprite()->HasBorder();
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            const Rect cell = Rect::Between({position[x].x, position[y].y}, {position[x + 1].x, position[y + 1].y});
            if (cell.width > 0 && cell.height > 0 && !(hollow && x == 1 && y == 1))
                mesh.AddQuad(cell, GetColor(), Rect::Between({uv[x].x, uv[y].y}, {uv[x + 1].x, uv[y + 1].y}));
        }
    }
}

void Image::PopulateFilled(VertexList& mesh, const Rect& rect, const Rect& uv) const {
    if (!(_fillAmount > 0))
        return;
    // Rectangle and texture are cut at the same fractions, so the picture is revealed rather than
    // squeezed. An amount of 0.25 from origin 1 shows the fractions from 0.75 to 1.
    if (_fillMethod != FillMethod::Radial360) {
        const int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
        Vec2 from(0);
        Vec2 to(1);
        if (_fillOrigin == 1)
            from[axis] = 1 - _fillAmount;
        else
            to[axis] = _fillAmount;
        mesh.AddQuad(Rect::Between(At(rect, from), At(rect, to)), GetColor(), Rect::Between(At(uv, from), At(uv, to)));
        return;
    }

    const auto add = [&](Vec2 fraction) { mesh.AddVertex(At(rect, fraction), GetColor(), At(uv, fraction)); };
    const float start = static_cast<float>(_fillOrigin % 4) / 4;
    const float direction = _fillClockwise ? -1 : 1;
    add(Vec2(0.5f));
    add(RimOfSquare(start));
    // The fan steps by eighths of a turn because it starts at the middle of a side, which puts a
    // step on each corner it passes and keeps the outline square. An amount of 0.3 takes three
    // triangles, ending at 0.125, 0.25 and 0.3. The indices count from 0, which relies on the mesh
    // being empty at the start.
    for (int eighth = 1; eighth <= CeilToInt(_fillAmount * 8); ++eighth) {
        add(RimOfSquare(start + direction * std::min(static_cast<float>(eighth) / 8, _fillAmount)));
        mesh.AddTriangle(0, eighth, eighth + 1);
    }
}

}  // namespace engine
