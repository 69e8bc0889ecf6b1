#include "engine/ui/GlyphAtlas.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvases.h"

namespace engine {
namespace {

constexpr int LongestSide = 4096;
/// Larger glyphs are magnified.
constexpr float LargestGlyph = 255;
constexpr float WidestOutline = 63;
/// Sizes are rounded to this many steps a pixel, so that near ones share their glyphs.
constexpr float Steps = 4;
/// The blank pixels between glyphs. The first keeps the texture's corner blank, for quads that show nothing.
constexpr int Gap = 1;

}  // namespace

std::unique_ptr<Texture> GlyphAtlas::MakeTexture(Vec2i size) {
    auto texture = Texture::WriteOnly(size.x, size.y, Blank);
    texture->redGreenOnly = true;
    return texture;
}

GlyphAtlas::Entry GlyphAtlas::Find(Font& font, std::uint32_t glyph, Font::Look look) {
    const float reduction = look.size > LargestGlyph ? LargestGlyph / look.size : 1;
    const auto size = static_cast<std::uint64_t>(RoundToInt(Clamp(look.size, 1.0f, LargestGlyph) * Steps));
    const auto outline =
        static_cast<std::uint64_t>(RoundToInt(Clamp(look.outline * reduction, 0.0f, WidestOutline) * Steps));
    const std::uint64_t style = size << 10 | outline << 2 | (look.bold ? 2 : 0) | (look.italic ? 1 : 0);
    const std::uint64_t key = std::uint64_t{font.Id()} << 44 | style << 24 | glyph;

    auto found = _entries.find(key);
    if (found == _entries.end()) {
        look.size = static_cast<float>(size) / Steps;
        look.outline = static_cast<float>(outline) / Steps;
        const Entry added = Add(font.Draw(glyph, look));
        found = _entries.emplace(key, added).first;
    }
    const Entry& entry = found->second;
    return {Rect::Between(entry.rect.Min() / reduction, entry.rect.Max() / reduction), entry.uv};
}

GlyphAtlas::Entry GlyphAtlas::Add(const Font::Picture& picture) {
    if (picture.fill.empty())
        return {};
    Vec2i corner;
    if (!Reserve(picture.size, corner)) {
        StartAgain();
        if (!Reserve(picture.size, corner))
            return {};
    }

    std::vector<Color32> part(picture.fill.size());
    std::size_t source = 0;
    for (int y = picture.size.y - 1; y >= 0; --y)
        for (int x = 0; x < picture.size.x; ++x, ++source)
            part[y * picture.size.x + x] = {picture.fill[source], picture.outlined[source], 0};
    _texture->Put(corner, picture.size, part);

    // Half of the gap belongs to the quad, so that a turned or magnified glyph keeps its soft edge.
    constexpr float Margin = Gap / 2.0f;
    const auto padded = [&](Vec2 min, Vec2 unit) {
        return Rect::Between((min - Margin) / unit, (min + Vec2(picture.size) + Margin) / unit);
    };
    return {padded(picture.corner, Vec2(1)), padded(corner, _texture->Size())};
}

bool GlyphAtlas::Reserve(Vec2i size, Vec2i& corner) {
    const int width = size.x + Gap;
    const int height = (size.y + Gap + 3) / 4 * 4;
    auto shelf = std::ranges::find_if(_shelves, [&](const Shelf& each) {
        return each.height >= height && each.height <= height * 5 / 4 && each.used + width <= _texture->Width();
    });
    if (shelf == _shelves.end()) {
        const int y = _shelves.empty() ? Gap : _shelves.back().y + _shelves.back().height;
        if (y + height > _texture->Height() || Gap + width > _texture->Width())
            return false;
        shelf = _shelves.insert(shelf, {y, height, Gap});
    }
    corner = {shelf->used, shelf->y};
    shelf->used += width;
    return true;
}

void GlyphAtlas::StartAgain() {
    // Full again so soon, it is too small for what is on the screen rather than cluttered with what was.
    constexpr std::int64_t SoonFrames = 2;
    const std::int64_t frame = The<Time>().Frame();
    const bool soon = _generation == 0 || frame - _frameOfLastStart < SoonFrames;
    Vec2i size = _texture->Size();
    if (soon && size.y < LongestSide)
        (size.y < size.x ? size.y : size.x) *= 2;

    _texture = MakeTexture(size);
    _entries.clear();
    _shelves.clear();
    ++_generation;
    _frameOfLastStart = frame;
    The<Canvases>()._glyphsAreStale = true;
}

}  // namespace engine
