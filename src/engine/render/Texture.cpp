/*
 * Decodes, holds, edits and encodes pictures in memory, and notes which rows the GPU must take
 * again. A decoded texture keeps its file, so its pixels can be dropped and `Pixels` decodes them
 * anew when asked. Edits go through `EditRows`, which discards the file because it no longer
 * matches. A write-only texture holds no full array and queues the parts given to `Put` instead.
 */
#include "engine/render/Texture.h"

#include <climits>

#include <png.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int Channels = 4;
// The decoders and encoders treat arrays of `Color32` as plain RGBA bytes.
static_assert(sizeof(Color32) == Channels);

Vec2i CheckedSize(int width, int height) {
    if (std::min(width, height) < 1 || std::max(width, height) > Texture::LongestSide)
        throw Error("a texture cannot be {} x {}", width, height);
    return {width, height};
}

/// Files hold their rows from the top down.
std::vector<Color32> Flipped(const Color32* pixels, Vec2i size) {
    std::vector<Color32> flipped;
    flipped.reserve(static_cast<std::size_t>(size.x) * size.y);
    for (std::ptrdiff_t row = size.y - 1; row >= 0; --row)
        flipped.insert(flipped.end(), pixels + row * size.x, pixels + (row + 1) * size.x);
    return flipped;
}

std::vector<Color32> DecodePng(std::string_view file, Vec2i& size) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const ScopeExit release([&image] { png_image_free(&image); });
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        throw Error("the image is damaged");
    size = CheckedSize(static_cast<int>(image.width), static_cast<int>(image.height));
    image.format = PNG_FORMAT_RGBA;
    // Has libpng read 16-bit files without colour information as sRGB instead of linear.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;

    std::vector<Color32> pixels(static_cast<std::size_t>(size.x) * size.y);
    // A negative stride makes libpng put the bottom row first in the buffer, so no separate flip
    // is needed: 3 pixels across give -12.
    const int bottomUp = -size.x * Channels;
    if (!png_image_finish_read(&image, nullptr, pixels.data(), bottomUp, nullptr))
        throw Error("the image is damaged");
    return pixels;
}

std::vector<Color32> DecodeJpeg(std::string_view file, Vec2i& size) {
    const auto* bytes = reinterpret_cast<const stbi_uc*>(file.data());
    const int length = static_cast<int>(std::min<std::size_t>(file.size(), INT_MAX));
    if (!stbi_info_from_memory(bytes, length, &size.x, &size.y, nullptr))
        throw Error("the image is damaged");
    // The header alone gives the size, so an oversized picture is refused before its pixels are
    // decoded.
    CheckedSize(size.x, size.y);

    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes, length, &size.x, &size.y, nullptr, Channels), stbi_image_free);
    if (!pixels)
        throw Error("the image is damaged");
    return Flipped(reinterpret_cast<const Color32*>(pixels.get()), size);
}

std::vector<Color32> DecodePixels(std::string_view file, Vec2i& size) {
    if (file.starts_with("\x89PNG"))
        return DecodePng(file, size);
    if (file.starts_with("\xFF\xD8"))
        return DecodeJpeg(file, size);
    throw Error("not a PNG or JPEG image");
}

void AppendTo(void* file, void* bytes, int count) {
    static_cast<std::string*>(file)->append(static_cast<const char*>(bytes), count);
}

}  // namespace

Texture::Texture(int width, int height, Color32 fill)
    : _size(CheckedSize(width, height)), _pixels(static_cast<std::size_t>(width) * height, fill) {}

std::shared_ptr<Texture> Texture::Decode(std::string_view bytes) {
    // The 1 x 1 size is a placeholder that satisfies the constructor; decoding replaces both size
    // and pixels.
    auto texture = std::make_shared<Texture>(1, 1);
    texture->_pixels = DecodePixels(bytes, texture->_size);
    texture->_file = bytes;
    return texture;
}

std::unique_ptr<Texture> Texture::WriteOnly(int width, int height, Color32 fill) {
    auto texture = std::make_unique<Texture>(1, 1);
    texture->_size = CheckedSize(width, height);
    texture->_pixels = std::vector<Color32>();
    texture->_writeOnly = true;
    texture->_fill = fill;
    return texture;
}

std::span<const Color32> Texture::Pixels() const {
    if (_writeOnly)
        throw Error("The pixels of a write-only texture cannot be read");
    // A picture has at least one pixel, so an empty array means dropped pixels. The local `size`
    // takes the repeated answer, as `_size` is already set.
    if (Vec2i size; _pixels.empty())
        _pixels = DecodePixels(_file, size);
    return _pixels;
}

void Texture::DropPixels() const {
    // Without a file the pixels are the only copy and must stay. Assigning a new vector frees the
    // memory, which `clear` would keep.
    if (!_file.empty())
        _pixels = std::vector<Color32>();
}

Color32 Texture::Pixel(int x, int y) const {
    return Pixels()[Clamp(y, 0, Height() - 1) * Width() + Clamp(x, 0, Width() - 1)];
}

Color Texture::Sample(Vec2 uv) const {
    const Vec2 inside = wrap == WrapMode::Repeat ? glm::fract(uv) : uv;
    // Pixel centres lie at halves. With a width of 4, a coordinate of 0.5 becomes 1.5, which mixes
    // columns 1 and 2 equally. A coordinate of 0 becomes -0.5, and `Pixel` clamps column -1 to 0.
    const Vec2 point = Vec2(Clamp01(inside.x), Clamp01(inside.y)) * Size() - 0.5f;
    const Vec2i corner(FloorToInt(point.x), FloorToInt(point.y));
    const Vec2 weight = point - Vec2(corner);
    const auto row = [&](int y) {
        return Lerp(Pixel(corner.x, y).ToColor(), Pixel(corner.x + 1, y).ToColor(), weight.x);
    };
    return Lerp(row(corner.y), row(corner.y + 1), weight.y);
}

void Texture::SetPixel(int x, int y, Color32 color) {
    if (x >= 0 && x < Width() && y >= 0 && y < Height())
        EditRows(y, 1)[x] = color;
}

std::span<Color32> Texture::EditRows(int first, int count) {
    // Comparing with `Height() - first` avoids the overflow that `first + count` could have.
    if (first < 0 || count < 0 || count > Height() - first)
        throw Error("{} rows from {} lie outside the texture", count, first);
    // Dropped pixels must be decoded before the file is cleared. This also refuses a write-only
    // texture.
    Pixels();
    _file.clear();
    // Equal ends mean that no row is stale. Otherwise the range grows to cover both edits: {2, 5}
    // and an edit of row 8 give {2, 9}, with the rows between included.
    const bool fresh = _staleRows.x == _staleRows.y;
    _staleRows = {fresh ? first : std::min(_staleRows.x, first), std::max(_staleRows.y, first + count)};
    const auto width = static_cast<std::size_t>(Width());
    return std::span(_pixels).subspan(first * width, count * width);
}

void Texture::Put(Vec2i corner, Vec2i size, std::span<const Color32> pixels) {
    if (glm::any(glm::lessThan(corner, Vec2i(0))) || glm::any(glm::lessThan(size, Vec2i(0))) ||
        glm::any(glm::greaterThan(corner + size, _size)) ||
        pixels.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y))
        throw Error("A part of {}x{} pixels at {},{} does not fit the texture", size.x, size.y, corner.x, corner.y);
    if (!_writeOnly) {
        const std::span<Color32> rows = EditRows(corner.y, size.y);
        // The source rows lie `size.x` apart, the target rows `Width()`.
        for (int y = 0; y < size.y; ++y)
            std::ranges::copy(pixels.subspan(static_cast<std::size_t>(y) * size.x, size.x),
                              rows.begin() + static_cast<std::ptrdiff_t>(y) * Width() + corner.x);
        return;
    }
    const bool fresh = _staleRows.x == _staleRows.y;
    _staleRows = {fresh ? corner.y : std::min(_staleRows.x, corner.y), std::max(_staleRows.y, corner.y + size.y)};
    _parts.push_back({corner, size, {pixels.begin(), pixels.end()}, {}});
}

std::shared_ptr<Texture> Texture::Crop(int x, int y, int width, int height) const {
    auto part = std::make_shared<Texture>(width, height);
    // Keeps the sums below from overflowing. The result is the same, since a part is at most
    // `LongestSide` long and so a corner beyond the limit reads only edge pixels.
    const Vec2i corner = glm::clamp(Vec2i(x, y), -LongestSide, LongestSide);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            part->_pixels[row * width + column] = Pixel(corner.x + column, corner.y + row);
    return part;
}

std::string Texture::EncodePng() const {
    std::string file;
    // The flipped copy is a temporary that lives until the whole call has returned. The final 0
    // stands for tightly packed rows.
    if (!stbi_write_png_to_func(AppendTo, &file, Width(), Height(), Channels, Flipped(Pixels().data(), _size).data(),
                                0))
        throw Error("The image cannot be encoded as PNG");
    return file;
}

std::string Texture::EncodeJpeg(int quality) const {
    std::string file;
    // JPEG has no alpha, so the encoder uses the colour channels alone.
    if (!stbi_write_jpg_to_func(AppendTo, &file, Width(), Height(), Channels, Flipped(Pixels().data(), _size).data(),
                                Clamp(quality, 1, 100)))
        throw Error("The image cannot be encoded as JPEG");
    return file;
}

}  // namespace engine
