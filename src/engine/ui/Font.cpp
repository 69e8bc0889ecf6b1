/*
 * Loads scalable fonts through FreeType, measures their glyphs in ems and draws them as 8-bit
 * coverage. Face owns the FreeType objects together with the bytes or the file they read from, and
 * each font has a Face of its own. Glyphs are loaded in font units and scaled here, so no size is
 * ever set on the face and one font serves all sizes. Measurements are cached per character, while
 * pictures are drawn anew on every call.
 */
#include "engine/ui/Font.h"

#include <fcntl.h>
#include <freetype/freetype.h>
#include <freetype/ftadvanc.h>
#include <freetype/ftoutln.h>
#include <freetype/ftstroke.h>
#include <unistd.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Tried in this order; the first that opens as a scalable font is used.
constexpr const char* DefaultFontPaths[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/wenquanyi/wqy-microhei/wqy-microhei.ttc",
    "/usr/share/fonts/wqy-microhei-fonts/wqy-microhei.ttc",
};

/// FreeType counts lengths in 64ths of a pixel, and factors in 65536ths.
constexpr int Subpixels = 64;
constexpr double FixedOne = 65536;
// A point 100 pixels above the baseline moves 20 pixels to the right.
constexpr float ItalicSlant = 0.2f;
/// Less than the widening, so that the many horizontal strokes of Chinese glyphs stay apart.
constexpr float BoldHeightening = 0.028f;

std::vector<std::uint8_t> Rasterize(FT_Library library, FT_Outline& outline, Vec2i corner, Vec2i size) {
    // Starts out as zeros, because FreeType draws into the bitmap without clearing it.
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(size.x) * size.y);
    FT_Bitmap bitmap{};
    bitmap.rows = size.y;
    bitmap.width = size.x;
    bitmap.pitch = size.x;
    bitmap.buffer = coverage.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    // Brings the corner to the origin, where the bitmap begins. The shift is undone afterwards,
    // because Draw still needs the outline in its place for the stroke.
    FT_Outline_Translate(&outline, FT_Pos{-corner.x} * Subpixels, FT_Pos{-corner.y} * Subpixels);
    FT_Outline_Get_Bitmap(library, &outline, &bitmap);
    FT_Outline_Translate(&outline, FT_Pos{corner.x} * Subpixels, FT_Pos{corner.y} * Subpixels);
    return coverage;
}

}  // namespace

struct Font::Face {
    Face() {
        if (FT_Init_FreeType(&library) != 0 || FT_Stroker_New(library, &stroker) != 0)
            throw Error("FreeType cannot be started");
    }
    // The stroker goes before its library. Closing the library also releases the face, which may
    // read through the file, so the file is closed last.
    ~Face() {
        FT_Stroker_Done(stroker);
        FT_Done_FreeType(library);
        if (file >= 0)
            close(file);
    }
    // A copy would release the same handles twice, and FreeType keeps the address of `stream`.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    static std::unique_ptr<Face> FromBytes(std::string bytes) {
        auto made = std::make_unique<Face>();
        // FreeType reads from these bytes without copying them, so they must be in their final
        // place before the face is opened and live as long as it does.
        made->bytes = std::move(bytes);
        const FT_Error error = FT_New_Memory_Face(made->library, reinterpret_cast<const FT_Byte*>(made->bytes.data()),
                                                  static_cast<FT_Long>(made->bytes.size()), 0, &made->face);
        // Zero units per em would make Ems divide by zero. Unlike this method, FromFile returns
        // null on failure, which lets Default go on to the next path.
        if (error != 0 || !FT_IS_SCALABLE(made->face) || made->face->units_per_EM == 0)
            throw Error("not a scalable font");
        return made;
    }

    /// Reads the font from the file as FreeType asks for its parts. Mapped, the large font of the system would be
    /// resident in the megabytes around every glyph drawn, and most of them are never drawn.
    static std::unique_ptr<Face> FromFile(const char* path) {
        auto made = std::make_unique<Face>();
        made->file = open(path, O_RDONLY | O_CLOEXEC);
        if (made->file < 0)
            return nullptr;
        const off_t size = lseek(made->file, 0, SEEK_END);
        made->stream.size = size > 0 ? static_cast<unsigned long>(size) : 0;
        made->stream.descriptor.value = made->file;
        made->stream.read = [](FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
            if (count == 0)  // a seek, which succeeds within the file
                return offset <= stream->size ? 0ul : 1ul;
            // Reads at a given offset, so the file position left at the end by lseek does not
            // matter. Returning 0 bytes reports a failure to FreeType.
            const ssize_t read =
                pread(static_cast<int>(stream->descriptor.value), buffer, count, static_cast<off_t>(offset));
            return read > 0 ? static_cast<unsigned long>(read) : 0ul;
        };
        FT_Open_Args arguments{};
        arguments.flags = FT_OPEN_STREAM;
        arguments.stream = &made->stream;
        if (FT_Open_Face(made->library, &arguments, 0, &made->face) != 0 || !FT_IS_SCALABLE(made->face) ||
            made->face->units_per_EM == 0)
            return nullptr;
        return made;
    }

    // With 2048 units per em, 1024 units are 0.5.
    float Ems(FT_Pos units) const { return static_cast<float>(units) / static_cast<float>(face->units_per_EM); }

    std::string bytes;
    int file = -1;
    FT_StreamRec stream{};
    FT_Library library = nullptr;
    FT_Stroker stroker = nullptr;
    FT_Face face = nullptr;
};

struct Font::Fonts {
    std::unique_ptr<Font> standard;
    std::uint32_t count = 0;
};

Font::Font(std::string bytes) : Font(Face::FromBytes(std::move(bytes))) {}

// Counting up before use gives the first font the id 1.
Font::Font(std::unique_ptr<Face> face) : _face(std::move(face)), _id(++The<Fonts>().count) {}

// Defined here, where Face is a complete type, as its unique_ptr requires.
Font::~Font() = default;

Font& Font::Default() {
    std::unique_ptr<Font>& standard = The<Fonts>().standard;
    if (standard)
        return *standard;
    for (const char* path : DefaultFontPaths) {
        if (std::unique_ptr<Face> face = Face::FromFile(path)) {
            standard.reset(new Font(std::move(face)));
            return *standard;
        }
    }
    throw Error("The font {} is not installed", DefaultFontPaths[0]);
}

float Font::Ascent() const {
    return _face->Ems(_face->face->ascender);
}

// FreeType gives the descender as negative below the baseline; here it becomes positive. With 1000
// units per em, -200 turns into 0.2.
float Font::Descent() const {
    return -_face->Ems(_face->face->descender);
}

Font::Glyph Font::GlyphFor(char32_t character) {
    const auto [entry, isNew] = _glyphs.try_emplace(character);
    if (isNew) {
        // A character that the font lacks gets index 0, the glyph for missing characters, and is
        // cached like any other.
        const FT_UInt index = FT_Get_Char_Index(_face->face, character);
        FT_Fixed advance = 0;
        FT_Get_Advance(_face->face, index, FT_LOAD_NO_SCALE, &advance);
        entry->second = {index, _face->Ems(advance)};
    }
    return entry->second;
}

Font::Picture Font::Draw(std::uint32_t glyph, const Look& look) {
    FT_Face face = _face->face;
    // A glyph without points, such as a space, gives an empty picture.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE ||
        face->glyph->outline.n_points == 0)
        return {};

    FT_Outline& shape = face->glyph->outline;
    const float em = look.size * Subpixels;
    // Turns font units into 64ths of a pixel as a fixed-point factor. With 2048 units per em and a
    // size of 32, an em is 2048 subpixels and the scale 65536, which is exactly 1.
    const double scale = _face->Ems(1) * em * FixedOne;
    const FT_Matrix toPixels{RoundToInt(scale), look.italic ? RoundToInt(scale * ItalicSlant) : 0, 0,
                             RoundToInt(scale)};
    FT_Outline_Transform(&shape, &toPixels);
    if (look.bold) {
        FT_Outline_EmboldenXY(&shape, RoundToInt(em * BoldWidening), RoundToInt(em * BoldHeightening));
        // Emboldening grows the glyph upwards, so half of that is taken back to keep it vertically
        // centred.
        FT_Outline_Translate(&shape, 0, -RoundToInt(em * BoldHeightening / 2));
    }

    FT_BBox box;
    FT_Outline_Get_CBox(&shape, &box);
    // Rounds outwards to whole pixels, with room for the outline. An xMin of -70 is about -1.09
    // pixels; with an outline of 1 that is -2.09, and the picture starts at -3.
    const Vec2 min = glm::floor(Vec2(box.xMin, box.yMin) / float{Subpixels} - look.outline);
    const Vec2 max = glm::ceil(Vec2(box.xMax, box.yMax) / float{Subpixels} + look.outline);
    const float longest = 4 * (look.size + look.outline + 1);
    if (std::max({-min.x, -min.y, max.x, max.y}) > longest)
        return {};  // only a damaged font reaches so far

    Picture picture{min, max - min};
    // Both pictures start as the plain fill, so the result is complete even without an outline or
    // when stroking fails.
    picture.outlined = picture.fill = Rasterize(_face->library, shape, picture.corner, picture.size);
    // Copies the glyph with the scaling, slant and weight applied above, as these changed the
    // slot's outline in place.
    if (FT_Glyph border = nullptr; look.outline > 0 && FT_Get_Glyph(face->glyph, &border) == 0) {
        FT_Stroker_Set(_face->stroker, RoundToInt(look.outline * Subpixels), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // Asks for the outer border and replaces the copy with it. If this fails, the copy
        // remains, and FT_Done_Glyph releases whichever is left.
        if (FT_Glyph_StrokeBorder(&border, _face->stroker, false, true) == 0) {
            FT_Outline& wide = reinterpret_cast<FT_OutlineGlyph>(border)->outline;
            // Takes the greater coverage of each pixel, so the outlined picture is nowhere fainter
            // than the fill.
            std::ranges::transform(Rasterize(_face->library, wide, picture.corner, picture.size), picture.fill,
                                   picture.outlined.begin(), std::ranges::max);
        }
        FT_Done_Glyph(border);
    }
    return picture;
}

}  // namespace engine
