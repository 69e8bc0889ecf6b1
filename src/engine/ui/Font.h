#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {

/// A scalable typeface. Its measures are in ems, so they hold for every size.
class Font final : public Asset {
public:
    struct Glyph {
        std::uint32_t index = 0;  ///< 0 is the box that stands for a missing glyph
        float advance = 0;
    };

    /// How a glyph is drawn; lengths are in pixels.
    struct Look {
        float size = 0;
        float outline = 0;
        bool bold = false;
        bool italic = false;
    };

    /// How much of each pixel a glyph covers, without and with its outline. Rows run from the top down.
    struct Picture {
        Vec2i corner;  ///< the lower left, from the pen
        Vec2i size;
        std::vector<std::uint8_t> fill;
        std::vector<std::uint8_t> outlined;
    };

    /// How much wider a bold glyph is.
    static constexpr float BoldWidening = 0.04f;

    /// From the bytes of a font file. Throws when they are none.
    explicit Font(std::string bytes);
    ~Font() override;
    /// The system's font for Chinese and Latin script. Throws when it is not installed.
    static Font& Default();

    /// Tells this font from all others of the running engine.
    std::uint32_t Id() const { return _id; }
    float Ascent() const;
    float Descent() const;
    Glyph GlyphFor(char32_t character);
    Picture Draw(std::uint32_t glyph, const Look& look);

private:
    struct Face;
    struct Fonts;

    explicit Font(std::unique_ptr<Face> face);

    std::unique_ptr<Face> _face;
    std::uint32_t _id;
    std::unordered_map<char32_t, Glyph> _glyphs;
};

}  // namespace engine
