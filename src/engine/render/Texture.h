#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Enum.h"
#include "engine/render/Color32.h"

namespace engine {

/// `Trilinear` uses mipmaps, so that a picture drawn smaller than it is stays smooth.
enum class FilterMode { Point, Bilinear, Trilinear };
constexpr std::string_view EnumNames(FilterMode) {
    return "Point Bilinear Trilinear";
}

enum class WrapMode { Repeat, Clamp };
constexpr std::string_view EnumNames(WrapMode) {
    return "Repeat Clamp";
}

/// A picture with straight alpha, its rows from the bottom up. Changes reach the GPU when it is next drawn.
class Texture : public Asset {
public:
    static constexpr int LongestSide = 8192;

    /// Throws when a side is not between 1 and `LongestSide`.
    Texture(int width, int height, Color32 fill = {0, 0, 0, 0});
    /// From the bytes of a PNG or JPEG file. Throws when they are neither.
    static std::shared_ptr<Texture> Decode(std::string_view bytes);
    /// A picture that is only written, a part at a time with `Put`, such as a sparse atlas: it keeps those parts alone,
    /// as the GPU takes them, and `fill` stands for the rest. Reading its pixels throws, and it has no smaller levels.
    static std::unique_ptr<Texture> WriteOnly(int width, int height, Color32 fill);

    int Width() const { return _size.x; }
    int Height() const { return _size.y; }
    Vec2 Size() const { return _size; }

    /// Outside the picture, the nearest pixel.
    Color32 Pixel(int x, int y) const;
    /// Bilinear, with coordinates from 0 to 1.
    Color Sample(Vec2 uv) const;
    /// Ignored outside the picture.
    void SetPixel(int x, int y, Color32 color);
    std::span<const Color32> Pixels() const;
    std::span<Color32> EditPixels() { return EditRows(0, Height()); }
    /// Only these rows are uploaded again.
    std::span<Color32> EditRows(int first, int count);
    /// A copy of a part.
    std::shared_ptr<Texture> Crop(int x, int y, int width, int height) const;
    /// Writes a part, its rows from the bottom up. Throws when it does not lie inside the picture.
    void Put(Vec2i corner, Vec2i size, std::span<const Color32> pixels);
    bool IsWriteOnly() const { return _writeOnly; }

    std::string EncodePng() const;
    std::string EncodeJpeg(int quality = 75) const;

    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    /// The channels are numbers for a shader, which gets them as they are, whatever the alpha.
    bool holdsData = false;
    /// Only red and green reach the GPU, in half the memory; a shader reads blue as 0 and alpha as 1.
    bool redGreenOnly = false;

private:
    friend class Gpu;

    /// Frees the pixels if they can be decoded again: few pictures are ever read once the GPU has them.
    void DropPixels() const;

    /// A part of a write-only picture: its pixels until the GPU takes them, then the bytes that it took, which a new
    /// context takes again.
    struct Part {
        Vec2i corner;
        Vec2i size;
        std::vector<Color32> pixels;
        std::vector<std::uint8_t> sent;
    };

    Vec2i _size;
    mutable std::vector<Color32> _pixels;
    bool _writeOnly = false;
    Color32 _fill;  ///< of a write-only picture
    mutable std::vector<Part> _parts;
    std::string _file;  ///< what it was decoded from, until it is edited
    /// The rows that the GPU has not seen yet: the first, and one past the last.
    mutable Vec2i _staleRows;
    mutable std::shared_ptr<struct GpuTexture> _onGpu;
};

/// How a render texture keeps its colour: the formats that OpenGL ES 3 can draw into, each named by its channels and
/// their bits. Read back, any of them gives the usual colours, with the missing channels at 0 and alpha at 1.
enum class ColorFormat { Rgba8, Rgb565, Rgba4, Rgb5A1, Rgb10A2, R8, Rg8 };
constexpr std::string_view EnumNames(ColorFormat) {
    return "Rgba8 Rgb565 Rgba4 Rgb5A1 Rgb10A2 R8 Rg8";
}

/// A texture that a camera draws into. Its pixels can be read after `Renderer::ReadBack`. With more than one sample a
/// pixel, edges are smoothed: the drawing goes into a buffer of that many samples, which is resolved into the texture
/// after each pass.
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 0, ColorFormat format = ColorFormat::Rgba8, int samples = 1)
        : Texture(width, height), _depthBits(depthBits), _format(format), _samples(std::max(samples, 1)) {}

    int DepthBits() const { return _depthBits; }
    ColorFormat Format() const { return _format; }
    int Samples() const { return _samples; }

private:
    int _depthBits;
    ColorFormat _format;
    int _samples;
};

}  // namespace engine
