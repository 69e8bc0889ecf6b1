#include "engine/render/Gpu.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <latch>

#include <GLES3/gl3.h>
#include <glm/ext/matrix_clip_space.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Threads.h"
#include "engine/render/GlContext.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"

namespace engine {

/// A texture's levels as the GPU takes them, made by the thread pool in bands of rows, each of which counts down
/// `unfinished` when it is done.
struct PreparedLevels {
    explicit PreparedLevels(std::ptrdiff_t bands) : unfinished(bands) {}

    /// Left as they come, since each band fills its own part.
    std::vector<std::unique_ptr<std::uint8_t[]>> levels;
    std::latch unfinished;
};

struct GpuTexture {
    ~GpuTexture() {
        if (context.expired())
            return;
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteFramebuffers(1, &multisampled);
        glDeleteRenderbuffers(1, &depth);
        glDeleteRenderbuffers(1, &samples);
        glDeleteTextures(1, &id);
    }

    std::weak_ptr<bool> context;
    GLuint id = 0;
    GLuint framebuffer = 0;
    GLuint depth = 0;
    /// What a render texture of several samples is drawn into, before it is resolved into the texture.
    GLuint multisampled = 0;
    GLuint samples = 0;
    std::optional<std::pair<FilterMode, WrapMode>> sampling;
    int levels = 0;
    /// What the first upload sends, when it was made ahead.
    std::shared_ptr<PreparedLevels> prepared;
    /// Whether a write-only texture's storage has been given its fill.
    bool filled = false;
};

namespace {

int LevelsOf(const Texture& texture) {
    // More would blend the neighbours in an atlas.
    constexpr int MostLevels = 3;
    if (texture.filter != FilterMode::Trilinear || texture.IsWriteOnly() ||
        dynamic_cast<const RenderTexture*>(&texture))
        return 1;
    return std::min<int>(MostLevels, std::bit_width<unsigned>(std::min(texture.Width(), texture.Height())));
}

/// Averages each four pixels, in place.
void Halve(std::span<Color32> pixels, Vec2i& size) {
    const int width = std::exchange(size, size / 2).x;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const int first = 2 * (y * width + x);
            const Color32* low = &pixels[first];
            const Color32* high = low + width;
            const auto mean = [&](std::uint8_t Color32::*of) {
                return static_cast<std::uint8_t>((low[0].*of + low[1].*of + high[0].*of + high[1].*of + 2) / 4);
            };
            pixels[y * size.x + x] = {mean(&Color32::r), mean(&Color32::g), mean(&Color32::b), mean(&Color32::a)};
        }
    }
}

/// Only red and green of each pixel, for a texture that keeps only those.
void ToRedGreen(std::span<const Color32> pixels, std::vector<std::uint8_t>& redGreen) {
    redGreen.resize(pixels.size() * 2);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        redGreen[i * 2] = pixels[i].r;
        redGreen[i * 2 + 1] = pixels[i].g;
    }
}

/// Multiplies the colours by the alpha, rounded as `Color32::Scale` does, two channels at once.
void Premultiply(std::span<Color32> pixels) {
    static_assert(std::endian::native == std::endian::little);
    for (Color32& pixel : pixels) {
        const auto value = std::bit_cast<std::uint32_t>(pixel);
        const std::uint32_t alpha = value >> 24;
        std::uint32_t redBlue = (value & 0x00FF00FFu) * alpha + 0x00800080u;
        std::uint32_t green = ((value >> 8) & 0xFFu) * alpha + 0x80u;
        redBlue = ((redBlue + ((redBlue >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        green = ((green + (green >> 8)) >> 8) & 0xFFu;
        pixel = std::bit_cast<Color32>((value & 0xFF000000u) | redBlue | (green << 8));
    }
}

GLenum StorageOf(const Texture& texture) {
    const auto* target = dynamic_cast<const RenderTexture*>(&texture);
    if (!target && texture.redGreenOnly)
        return GL_RG8;
    switch (target ? target->Format() : ColorFormat::Rgba8) {
        case ColorFormat::Rgba8: break;
        case ColorFormat::Rgb565: return GL_RGB565;
        case ColorFormat::Rgba4: return GL_RGBA4;
        case ColorFormat::Rgb5A1: return GL_RGB5_A1;
        case ColorFormat::Rgb10A2: return GL_RGB10_A2;
        case ColorFormat::R8: return GL_R8;
        case ColorFormat::Rg8: return GL_RG8;
    }
    return GL_RGBA8;
}

GLuint DepthBuffer(const RenderTexture& texture, GLsizei samples) {
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples,
                                     texture.DepthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                                     texture.Width(), texture.Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return depth;
}

Color32 Straight(Color32 pixel) {
    const Color color = pixel.ToColor();
    return pixel.a == 0 ? pixel : Color32((color * (1 / color.a)).WithAlpha(color.a));
}

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): as GL wants it
}

void SetSampling(FilterMode filter, WrapMode wrap) {
    const GLint magnify = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : magnify);
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, axis, wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

void Switch(GLenum capability, bool on) {
    (on ? glEnable : glDisable)(capability);
}

Vec2i ToPixel(Vec2 point, Vec2 scale) {
    return glm::clamp(Vec2i(RoundToInt(point.x * scale.x), RoundToInt(point.y * scale.y)), 0, Texture::LongestSide);
}

/// At the vertices in the buffer bound to `GL_ARRAY_BUFFER`.
void PointAttributes() {
    using Vertex = DrawList::Vertex;
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
}

template <class T>
void Stream(GLenum buffer, std::span<const T> data) {
    glBufferData(buffer, static_cast<GLsizeiptr>(data.size_bytes()), data.data(), GL_STREAM_DRAW);
}

/// Whether no triangle of the batch shows more than `most` texels across a pixel, in any direction, where the pass
/// maps its world to the pixels of `viewport` without perspective.
bool ReducedAtMost(const DrawList& list, const DrawList::Batch& batch, const Mat4& worldToClip, Vec2 viewport,
                   Vec2 texels, float most) {
    if (worldToClip[0][3] != 0 || worldToClip[1][3] != 0 || worldToClip[2][3] != 0 || worldToClip[3][3] != 1)
        return false;
    const Vec2 half = viewport * 0.5f;
    const auto pixel = [&](const Vec3& position) { return Vec2(worldToClip * Vec4(position, 1)) * half; };
    const std::span<const DrawList::Vertex> vertices = list.Vertices();
    const std::span<const std::uint32_t> indices = list.Indices().subspan(batch.firstIndex, batch.indexCount);
    for (std::size_t i = 0; i + 3 <= indices.size(); i += 3) {
        const DrawList::Vertex& a = vertices[indices[i]];
        const DrawList::Vertex& b = vertices[indices[i + 1]];
        const DrawList::Vertex& c = vertices[indices[i + 2]];
        const Vec2 corner = pixel(a.position);
        const Vec2 alongB = pixel(b.position) - corner;
        const Vec2 alongC = pixel(c.position) - corner;
        const Vec2 texelsB = (b.uv - a.uv) * texels;
        const Vec2 texelsC = (c.uv - a.uv) * texels;
        // The texels that a step of a pixel to the right and one upwards cross, each times the triangle's area.
        const float area = alongB.x * alongC.y - alongB.y * alongC.x;
        const Vec2 right = texelsB * alongC.y - texelsC * alongB.y;
        const Vec2 up = texelsC * alongB.x - texelsB * alongC.x;
        if (std::max(glm::dot(right, right), glm::dot(up, up)) > most * most * area * area)
            return false;  // a triangle of no area covers no pixels, and passes
    }
    return true;
}

}  // namespace

Gpu::Gpu() {
    if (!Engine::Current().Find<GlContext>())
        Engine::Current().Provide<GlContext>(GlContext::CreateOffscreen());

    GLuint buffers[3];
    glGenBuffers(3, buffers);
    _vertexBuffer = buffers[0];
    _fillBuffer = buffers[2];
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    PointAttributes();
    for (const GLuint attribute : {0, 1, 2})
        glEnableVertexAttribArray(attribute);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DITHER);
    glDepthFunc(GL_LEQUAL);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // a part of a two-channel texture may have rows of any length
}

bool Gpu::HasSeen(const DrawList::State& state) {
    const Texture* texture = state.texture;
    return !state.material && (!texture || (texture->_onGpu && texture->_staleRows.x == texture->_staleRows.y &&
                                            texture->_onGpu->sampling == std::pair(texture->filter, texture->wrap) &&
                                            !dynamic_cast<const RenderTexture*>(texture)));
}

bool Gpu::HasSeenAllOf(const DrawList& list) {
    return std::ranges::all_of(list.Batches(), [](const DrawList::Batch& batch) { return HasSeen(batch.state); });
}

GpuTexture& Gpu::Bind(const Texture& texture) {
    if (!texture._onGpu || texture._onGpu->context.expired()) {
        auto fresh = std::make_shared<GpuTexture>();
        if (texture._onGpu && texture._onGpu->id == 0)  // prepared before there was a context
            fresh->prepared = std::move(texture._onGpu->prepared);
        texture._onGpu = std::move(fresh);
        texture._onGpu->context = _alive;
        glGenTextures(1, &texture._onGpu->id);
    }
    GpuTexture& onGpu = *texture._onGpu;
    glBindTexture(GL_TEXTURE_2D, onGpu.id);
    // The storage is made once, with all its levels, since that is much faster for a software driver than level by
    // level. More levels take a new texture.
    if (const int levels = LevelsOf(texture); levels > onGpu.levels) {
        if (std::exchange(onGpu.levels, levels) > 0) {
            glDeleteTextures(1, &onGpu.id);
            glGenTextures(1, &onGpu.id);
            glBindTexture(GL_TEXTURE_2D, onGpu.id);
            onGpu.sampling.reset();
        }
        glTexStorage2D(GL_TEXTURE_2D, levels, StorageOf(texture), texture.Width(), texture.Height());
        if (texture._staleRows != Vec2i())  // edited since it was prepared
            onGpu.prepared.reset();
        texture._staleRows = {0, texture.Height()};
    }
    if (const std::pair sampling(texture.filter, texture.wrap); std::exchange(onGpu.sampling, sampling) != sampling)
        SetSampling(texture.filter, texture.wrap);
    if (texture._staleRows.x < texture._staleRows.y) {
        // A render texture of another format takes no pixels of ours: what its camera draws gives its first ones.
        const auto* target = dynamic_cast<const RenderTexture*>(&texture);
        if (target && target->Format() != ColorFormat::Rgba8)
            texture._staleRows = {};
        else
            Upload(texture, onGpu.levels);
    }
    return onGpu;
}

void Gpu::BindData(const Texture* texture) {
    glActiveTexture(GL_TEXTURE0 + Shaders::DataUnit);
    Bind(texture ? *texture : _zero);
    glActiveTexture(GL_TEXTURE0);
}

namespace {

constexpr int StripRows = 32;

// Premultiplied, so that filtering does not bleed the colour of transparent pixels into the edges. The mipmaps are made
// here because a software driver takes a tenth of a second to prepare for making them. `put` takes each part of a level
// with its level, its first row, its size and its bytes.
template <class Put>
void Convert(const Texture& texture, Vec2i rows, int levels, Put put) {
    const auto width = static_cast<std::size_t>(texture.Width());
    std::vector<Color32> strip;
    std::vector<std::uint8_t> redGreen;
    for (int row = rows.x - rows.x % StripRows; row < rows.y; row += StripRows) {
        Vec2i size(texture.Width(), std::min(StripRows, texture.Height() - row));
        strip.resize(size.y * width);
        std::ranges::copy(texture.Pixels().subspan(row * width, strip.size()), strip.begin());
        if (!texture.holdsData)
            Premultiply(strip);
        for (int level = 0; level < levels; ++level) {
            if (level > 0)
                Halve(strip, size);
            if (texture.redGreenOnly) {
                ToRedGreen(std::span(strip).first(static_cast<std::size_t>(size.x) * size.y), redGreen);
                put(level, row >> level, size, std::span<const std::uint8_t>(redGreen));
            } else {
                put(level, row >> level, size,
                    std::span(reinterpret_cast<const std::uint8_t*>(strip.data()), strip.size() * sizeof(Color32)));
            }
        }
    }
}

}  // namespace

void Gpu::Upload(const Texture& texture, int levels) {
    if (texture.IsWriteOnly()) {
        UploadParts(texture);
        return;
    }
    const Vec2i stale = std::exchange(texture._staleRows, {});
    const GLenum format = texture.redGreenOnly ? GL_RG : GL_RGBA;
    const std::shared_ptr<PreparedLevels> prepared = std::exchange(texture._onGpu->prepared, nullptr);
    if (prepared && stale == Vec2i(0, texture.Height()) && std::ssize(prepared->levels) == levels) {
        prepared->unfinished.wait();
        for (int level = 0; level < levels; ++level)
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, std::max(1, texture.Width() >> level),
                            std::max(1, texture.Height() >> level), format, GL_UNSIGNED_BYTE,
                            prepared->levels[level].get());
    } else {
        if (prepared)
            prepared->unfinished.wait();
        Convert(texture, stale, levels, [format](int level, int row, Vec2i size, std::span<const std::uint8_t> bytes) {
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, row, size.x, size.y, format, GL_UNSIGNED_BYTE, bytes.data());
        });
    }
    texture.DropPixels();
}

void Gpu::PrepareUploads(const DrawList& list) {
    constexpr int BandRows = 8 * StripRows;
    for (const DrawList::Batch& batch : list.Batches()) {
        const DrawList::State& state = batch.state;
        const Texture* texture = state.texture || !state.material ? state.texture : state.material->GetTexture().get();
        if (!texture || texture->_onGpu || texture->IsWriteOnly() || dynamic_cast<const RenderTexture*>(texture))
            continue;
        const int levels = LevelsOf(*texture);
        const int height = texture->Height();
        const int bands = (height + BandRows - 1) / BandRows;
        texture->Pixels();  // decoded here, if it has to be, rather than by each band
        auto prepared = std::make_shared<PreparedLevels>(bands);
        const std::size_t pixelBytes = texture->redGreenOnly ? 2 : sizeof(Color32);
        for (int level = 0; level < levels; ++level)
            prepared->levels.emplace_back(
                new std::uint8_t[static_cast<std::size_t>(std::max(1, texture->Width() >> level)) *
                                 std::max(1, height >> level) * pixelBytes]);
        texture->_onGpu = std::make_shared<GpuTexture>();
        texture->_onGpu->prepared = prepared;
        texture->_staleRows = {};
        for (int first = 0; first < height; first += BandRows) {
            PostToThreadPool([texture, prepared, levels, pixelBytes,
                              rows = Vec2i(first, std::min(first + BandRows, height))] {
                Convert(
                    *texture, rows, levels, [&](int level, int row, Vec2i size, std::span<const std::uint8_t> bytes) {
                        const std::size_t rowBytes = static_cast<std::size_t>(size.x) * pixelBytes;
                        std::memcpy(prepared->levels[level].get() + row * rowBytes, bytes.data(), rowBytes * size.y);
                    });
                prepared->unfinished.count_down();
            });
        }
    }
}

// New storage is filled first, in strips, and given every part again. A part is kept as the GPU takes it, which for
// two channels is half of its pixels.
void Gpu::UploadParts(const Texture& texture) {
    const GLenum format = texture.redGreenOnly ? GL_RG : GL_RGBA;
    const auto convert = [&](std::span<const Color32> pixels) {
        std::vector<Color32> strip(pixels.begin(), pixels.end());
        if (!texture.holdsData)
            Premultiply(strip);
        std::vector<std::uint8_t> bytes;
        if (texture.redGreenOnly)
            ToRedGreen(strip, bytes);
        else
            bytes.assign(reinterpret_cast<const std::uint8_t*>(strip.data()),
                         reinterpret_cast<const std::uint8_t*>(strip.data() + strip.size()));
        return bytes;
    };
    const auto put = [&](Vec2i corner, Vec2i size, const std::vector<std::uint8_t>& bytes) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, corner.x, corner.y, size.x, size.y, format, GL_UNSIGNED_BYTE, bytes.data());
    };
    const bool fresh = !std::exchange(texture._onGpu->filled, true);
    if (fresh) {
        const std::vector<Color32> fill(static_cast<std::size_t>(texture.Width()) * StripRows, texture._fill);
        for (int row = 0; row < texture.Height(); row += StripRows) {
            const Vec2i size(texture.Width(), std::min(StripRows, texture.Height() - row));
            put({0, row}, size, convert(std::span(fill).first(static_cast<std::size_t>(size.x) * size.y)));
        }
    }
    for (Texture::Part& part : texture._parts) {
        if (!part.pixels.empty()) {
            part.sent = convert(part.pixels);
            part.pixels = {};
        } else if (!fresh) {
            continue;
        }
        put(part.corner, part.size, part.sent);
    }
    texture._staleRows = {};
}

unsigned Gpu::FramebufferOf(const RenderTexture* texture) {
    if (!texture)
        return 0;
    GpuTexture& onGpu = Bind(*texture);
    if (onGpu.framebuffer != 0)
        return onGpu.framebuffer;

    glGenFramebuffers(1, &onGpu.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, onGpu.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, onGpu.id, 0);
    if (texture->DepthBits() > 0 && texture->Samples() == 1)
        onGpu.depth = DepthBuffer(*texture, 0);
    return onGpu.framebuffer;
}

unsigned Gpu::DrawingBufferOf(const RenderTexture* texture) {
    const unsigned framebuffer = FramebufferOf(texture);
    if (!texture || texture->Samples() == 1)
        return framebuffer;
    GpuTexture& onGpu = *texture->_onGpu;
    if (onGpu.multisampled != 0)
        return onGpu.multisampled;

    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const GLsizei samples = std::min(texture->Samples(), static_cast<int>(most));
    glGenFramebuffers(1, &onGpu.multisampled);
    glBindFramebuffer(GL_FRAMEBUFFER, onGpu.multisampled);
    glGenRenderbuffers(1, &onGpu.samples);
    glBindRenderbuffer(GL_RENDERBUFFER, onGpu.samples);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, StorageOf(*texture), texture->Width(),
                                     texture->Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, onGpu.samples);
    if (texture->DepthBits() > 0)
        onGpu.depth = DepthBuffer(*texture, samples);
    return onGpu.multisampled;
}

void Gpu::Select(unsigned framebuffer, Vec2i size) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
    _viewport = size;
}

// With the shader's bias a picture reduced up to twice is sampled bilinearly from its full size, and so it is with a
// sampler that has no smaller levels, which spares the driver finding the level for each pixel. Reduced exactly twice,
// rounding decides, so a little less is the bound.
void Gpu::ChooseLevels(const DrawList& list, const DrawList::Batch& batch, const Mat4& worldToClip,
                       const Texture* texture, const GpuTexture& onGpu) {
    constexpr float MostReduced = 2 * (1 - 1.0f / 256);
    // A font's atlas is fetched without the bias, and a shadow's corners move in its shader.
    const bool levelZero = texture && onGpu.levels > 1 && !batch.state.glyphs && !batch.state.shadow &&
                           ReducedAtMost(list, batch, worldToClip, _viewport, texture->Size(), MostReduced);
    GLuint sampler = 0;
    if (levelZero) {
        GLuint& made = _levelZero[static_cast<int>(texture->wrap)];
        if (made == 0) {
            glGenSamplers(1, &made);
            glSamplerParameteri(made, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glSamplerParameteri(made, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
                glSamplerParameteri(made, axis, texture->wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        }
        sampler = made;
    }
    if (std::exchange(_sampler, sampler) != sampler)
        glBindSampler(0, sampler);
}

void Gpu::Resolve(const RenderTexture& texture) {
    if (texture.Samples() == 1)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, texture._onGpu->multisampled);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, texture._onGpu->framebuffer);
    glBlitFramebuffer(0, 0, texture.Width(), texture.Height(), 0, 0, texture.Width(), texture.Height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void Gpu::DrawTextures(const DrawList& list) {
    Stream(GL_ARRAY_BUFFER, list.Vertices());
    Stream(GL_ELEMENT_ARRAY_BUFFER, list.Indices());
    for (const DrawList::Pass& pass : list.Passes()) {
        if (!pass.target)
            continue;
        Select(DrawingBufferOf(pass.target), pass.target->Size());
        DrawPass(list, pass, Vec2(1));
        Resolve(*pass.target);
    }
}

void Gpu::DrawToWindow(const DrawList& list, const std::optional<std::span<const Rect>>& parts) {
    DrawScreen(list, 0, parts);
    glFlush();  // a window with one buffer shows what has been drawn when it is flushed
    The<GlContext>().Show(_scaled ? std::nullopt : parts);
}

void Gpu::Draw(const DrawList& list, const RenderTexture& screen, const std::optional<std::span<const Rect>>& parts) {
    DrawScreen(list, FramebufferOf(&screen), parts);
}

void Gpu::DrawScreen(const DrawList& list, unsigned output, const std::optional<std::span<const Rect>>& parts) {
    DrawTextures(list);

    const auto seenByCamera = [](const DrawList::Pass& pass) { return !pass.target && !pass.overlay; };
    const Vec2i size = The<Screen>().Size();
    const Vec2i scaled = glm::clamp(Vec2i(Vec2(size) * The<Screen>().RenderScale()), 1, Texture::LongestSide);
    if (scaled == size || std::ranges::none_of(list.Passes(), seenByCamera))
        _scaled.reset();
    else if (!_scaled || _scaled->_size != scaled)
        _scaled = std::make_unique<RenderTexture>(scaled.x, scaled.y, 16);

    // A scaled picture is drawn again whole, and so is the screen that it covers.
    const Rect whole = Rect::Between({}, Vec2(size));
    for (const Rect& part : parts && !_scaled ? *parts : std::span(&whole, 1)) {
        _area = parts && !_scaled ? std::optional(part) : std::nullopt;
        Select(_scaled ? FramebufferOf(_scaled.get()) : output, _scaled ? scaled : size);
        Clear(Color::Black());
        for (const DrawList::Pass& pass : list.Passes())
            if (seenByCamera(pass))
                DrawPass(list, pass, _scaled ? Vec2(scaled) / Vec2(size) : Vec2(1));
        if (_scaled) {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output);
            glBlitFramebuffer(0, 0, scaled.x, scaled.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            Select(output, size);
        }
        for (const DrawList::Pass& pass : list.Passes())
            if (pass.overlay)
                DrawPass(list, pass, Vec2(1));
    }
    _area.reset();
    glDisable(GL_SCISSOR_TEST);
}

void Gpu::DrawPass(const DrawList& list, const DrawList::Pass& pass, Vec2 scale) {
    const auto batches = list.Batches().subspan(pass.firstBatch, pass.batchCount);
    if (pass.clear)
        Clear(pass.target ? *pass.clear : pass.clear->WithAlpha(1));
    const auto usesDepth = [](const DrawList::Batch& batch) { return batch.state.depth != DrawList::Depth::Ignored; };
    if (std::ranges::any_of(batches, usesDepth)) {
        Cut(std::nullopt, Vec2(1));
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    for (const DrawList::Batch& batch : batches) {
        const DrawList::State& state = batch.state;
        const Texture* texture = state.texture || !state.material ? state.texture : state.material->GetTexture().get();
        ChooseLevels(list, batch, pass.worldToClip, texture, Bind(texture ? *texture : _white));
        if (const std::string_view data = _shaders.Use(state, pass.worldToClip); !data.empty())
            BindData(state.material->GetTexture(data).get());
        Switch(GL_DEPTH_TEST, usesDepth(batch));
        glDepthMask(state.depth == DrawList::Depth::Written);
        Cut(state.clip, scale);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       Offset(batch.firstIndex * sizeof(std::uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
}

void Gpu::Cut(const std::optional<Rect>& clip, Vec2 scale) {
    Switch(GL_SCISSOR_TEST, clip || _area);
    if (!clip && !_area)
        return;
    Vec2i min(0);
    Vec2i max(Texture::LongestSide);
    for (const auto& [rect, by] : {std::pair(clip, scale), std::pair(_area, Vec2(1))}) {
        if (rect) {
            min = glm::max(min, ToPixel(rect->Min(), by));
            max = glm::min(max, ToPixel(rect->Max(), by));
        }
    }
    const Vec2i size = glm::max(max - min, 0);
    glScissor(min.x, min.y, size.x, size.y);
}

// A software driver clears a part of the screen by drawing with a program of its own, and compiling that would cost the
// first frame that draws a part its time. The pictures' program fills the part just as well, when the colour is opaque.
void Gpu::Clear(Color color) {
    Cut(std::nullopt, Vec2(1));
    if (_area && color.a >= 1) {
        Fill(*_area, color);
        return;
    }
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Gpu::Fill(const Rect& area, Color color) {
    const Vec2 min = area.Min();
    const Vec2 max = area.Max();
    const Color32 tint(color);
    const DrawList::Vertex corners[] = {{Vec3(min.x, min.y, 0), Vec2(0), tint},
                                        {Vec3(max.x, min.y, 0), Vec2(0), tint},
                                        {Vec3(max.x, max.y, 0), Vec2(0), tint},
                                        {Vec3(min.x, max.y, 0), Vec2(0), tint}};
    glBindBuffer(GL_ARRAY_BUFFER, _fillBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
    PointAttributes();
    Bind(_white);
    const Vec2 size = The<Screen>().Size();
    _shaders.Use({}, glm::orthoLH_NO(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f));
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    PointAttributes();
}

void Gpu::Read(RenderTexture& texture, Alpha alpha) {
    glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(&texture));
    glReadPixels(0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE, texture._pixels.data());
    for (Color32& pixel : texture._pixels)
        if (pixel.a != 255)
            pixel = alpha == Alpha::Opaque ? Color32(pixel.r, pixel.g, pixel.b) : Straight(pixel);
}

}  // namespace engine
