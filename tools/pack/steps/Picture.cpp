/*
 * Draws SVG files and emoji into pictures and encodes pictures as PNG. SVG files go through the
 * external program rsvg-convert and emoji through FreeType with a colour font. Both give
 * straight-alpha pixels with red in the lowest byte, the layout that ToPng relies on.
 */
#include "pack/steps/Picture.h"

#include <cstring>
#include <memory>

#include <freetype/freetype.h>
#include <ft2build.h>
#include <png.h>
#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/core/Process.h"

namespace pack {

using namespace engine;

Picture DrawSvg(const std::string& path, float zoom) {
    // The "--" ends the options, so a path that begins with a dash is still read as a file.
    const ProcessResult png = RunProcess({"rsvg-convert", fmt::format("--zoom={}", zoom), "--", path});
    Picture picture;
    // Asking for 4 channels gives RGBA whatever the PNG holds, which the copy of four bytes a
    // pixel below depends on.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.output.data()), static_cast<int>(png.output.size()),
                              &picture.width, &picture.height, nullptr, 4),
        stbi_image_free);
    if (png.exitCode != 0 || !pixels)
        throw Error("{} cannot be drawn", path);
    picture.pixels.resize(picture.width * picture.height);
    std::memcpy(picture.pixels.data(), pixels.get(), picture.pixels.size() * 4);
    return picture;
}

Picture DrawEmoji(char32_t emoji) {
    constexpr const char* FontFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Closing the library frees its faces as well, and this also runs when an error is thrown.
    const ScopeExit close([&] { FT_Done_FreeType(library); });
    // FreeType calls return zero on success, so the chain stops at the first failure. The size
    // chosen is the first of the font's fixed bitmap sizes.
    if (FT_Init_FreeType(&library) || FT_New_Face(library, FontFile, 0, &face) || FT_Select_Size(face, 0))
        throw Error("Cannot read {}", FontFile);
    const FT_UInt glyph = FT_Get_Char_Index(face, emoji);
    // Glyph 0 stands for a character that the font lacks.
    if (!glyph || FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) || face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA)
        throw Error("There is no emoji U+{:X}", static_cast<unsigned>(emoji));

    const FT_Bitmap& bitmap = face->glyph->bitmap;
    Picture picture{static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The pitch is the length of a row in bytes and may be more than four times the width.
            const unsigned char* bgra = bitmap.buffer + y * bitmap.pitch + x * 4;
            const std::uint32_t alpha = bgra[3];
            // FreeType's colours are premultiplied. A channel of 64 at alpha 128 becomes 64 * 255
            // / 128 = 127, and full transparency gives 0 instead of a division by zero.
            const auto straight = [&](int channel) { return alpha ? std::min(255u, bgra[channel] * 255 / alpha) : 0; };
            picture.pixels.push_back(straight(2) | straight(1) << 8 | straight(0) << 16 | alpha << 24);
        }
    }
    return picture;
}

std::string ToPng(const Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = PNG_FORMAT_RGBA;
    // Leaves the rows unfiltered. Undoing the filters would be most of the decoding, and flat art gains little by them.
    image.flags = PNG_IMAGE_FLAG_FAST;
    // This is an upper bound; writing sets the size to the bytes really used, and the rest is cut
    // off.
    std::size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string png(size, '\0');
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, picture.pixels.data(), 0, nullptr))
        throw Error("Cannot encode an atlas");
    return png.substr(0, size);
}

}  // namespace pack
