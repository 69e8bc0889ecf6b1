#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {

/// The one texture that holds the glyphs in use: red is a glyph's coverage, and green its coverage with the outline.
/// When it is full it starts again, larger if need be, and all texts are rebuilt. It keeps the glyphs alone, with their
/// two channels, not the whole picture.
class GlyphAtlas {
public:
    /// Added to a texture coordinate's u, it selects the glyph with its outline.
    static constexpr float OutlinedShift = 2;

    struct Entry {
        Rect rect;  ///< in pixels, from the pen; empty for a glyph that draws nothing
        Rect uv;
    };

    Entry Find(Font& font, std::uint32_t glyph, Font::Look look);
    const Texture& GetTexture() const { return *_texture; }
    /// Changes when the atlas starts again, which makes all earlier entries worthless.
    int Generation() const { return _generation; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0;
    };

    Entry Add(const Font::Picture& picture);
    bool Reserve(Vec2i size, Vec2i& corner);
    void StartAgain();
    static std::unique_ptr<Texture> MakeTexture(Vec2i size);

    /// Opaque, so that premultiplying leaves it as it is.
    static constexpr Color32 Blank{0, 0, 0, 255};

    std::unique_ptr<Texture> _texture = MakeTexture({1024, 512});
    std::unordered_map<std::uint64_t, Entry> _entries;
    std::vector<Shelf> _shelves;
    int _generation = 0;
    std::int64_t _frameOfLastStart = -1;
};

}  // namespace engine
