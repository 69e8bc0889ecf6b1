#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HitFilter.h"
#include "engine/ui/LayoutProvider.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled = 3 };
constexpr std::string_view EnumNames(ImageType) {
    return "Simple Sliced Filled=3";
}

enum class FillMethod { Horizontal, Vertical, Radial360 = 4 };
constexpr std::string_view EnumNames(FillMethod) {
    return "Horizontal Vertical Radial360=4";
}

/// Shows a sprite, or without one a rectangle of its colour.
class Image : public Graphic, public LayoutProvider, public HitFilter {
public:
    static void Describe(TypeBuilder<Image>& type);

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    /// Shown in place of the sprite while it is set.
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite);
    const std::shared_ptr<Sprite>& ShownSprite() const { return _overrideSprite ? _overrideSprite : _sprite; }
    /// The shown sprite's pixels a canvas unit, times the multiplier that makes a sliced border thinner.
    float PixelsPerUnit() const;

    ImageType GetImageType() const { return _imageType; }
    void SetImageType(ImageType type);
    void SetPreserveAspect(bool preserve) { Change(_preserveAspect, preserve); }
    bool FillsCenter() const { return _fillCenter; }

    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { Change(_fillMethod, method); }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { Change(_fillAmount, Clamp01(amount)); }
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    void SetFillOrigin(int origin) { Change(_fillOrigin, origin); }

    /// Gives the node the sprite's own size.
    void SetNativeSize();

    const Texture* MainTexture() const override;
    float PreferredSize(int axis) const override;
    bool AcceptsHit(Vec2 screenPoint, Ref<Camera> camera) const override;

    /// The pointer passes through the pixels whose alpha is below this.
    float alphaHitThreshold = 0;

protected:
    void OnPopulateMesh(VertexList& mesh) override;

private:
    /// Where the columns and rows of the picture begin and end, in the node's space and in the texture's.
    struct Slices {
        Vec2 position[4];
        Vec2 uv[4];
    };

    Slices Slice() const;
    void PopulateFilled(VertexList& mesh, const Rect& rect, const Rect& uv) const;

    std::shared_ptr<Sprite> _sprite;
    std::shared_ptr<Sprite> _overrideSprite;
    ImageType _imageType = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1;
    int _fillOrigin = 0;
    float _pixelsPerUnitMultiplier = 1;
    bool _fillClockwise = true;
    bool _fillCenter = true;
    bool _preserveAspect = false;
};

}  // namespace engine
