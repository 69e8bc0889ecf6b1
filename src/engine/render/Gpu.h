#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture.h"

namespace engine {

/// Runs draw lists on OpenGL ES 3: on the window's context if one has been provided, and otherwise off screen. What it
/// makes there ends with the context.
class Gpu {
public:
    enum class Alpha { Opaque, Kept };

    Gpu();

    /// Lets go of what it made, for a context that is no longer current: the textures go to the next `Gpu`.
    void Abandon() { _alive.reset(); }

    /// Whether drawing the state's triangles again is sure to give the same pixels. Materials do not tell when they
    /// change.
    static bool HasSeen(const DrawList::State& state);
    static bool HasSeenAllOf(const DrawList& list);
    /// The screen's passes go into `screen`. With `parts`, in the screen's pixels, only those are drawn again, and the
    /// rest keeps what it showed.
    void Draw(const DrawList& list, const RenderTexture& screen,
              const std::optional<std::span<const Rect>>& parts = std::nullopt);
    /// Draws the screen's passes into the window and shows them: with `parts`, only those, where the window keeps the
    /// rest.
    void DrawToWindow(const DrawList& list, const std::optional<std::span<const Rect>>& parts);
    /// Only the passes that have a target.
    void DrawTextures(const DrawList& list);
    /// Fills the texture's pixels with what has been drawn into it.
    void Read(RenderTexture& texture, Alpha alpha);
    /// Has the thread pool make what the first upload of each of the list's new textures sends, premultiplied and
    /// with its mipmaps, so that drawing the list later only hands that over. The list's textures must stay as they
    /// are until the thread pool is idle.
    static void PrepareUploads(const DrawList& list);

private:
    GpuTexture& Bind(const Texture& texture);
    void BindData(const Texture* texture);
    void Upload(const Texture& texture, int levels);
    /// Sends the parts that a write-only texture has been given since, or all of them and its fill to new storage.
    static void UploadParts(const Texture& texture);
    /// The framebuffer of the texture itself, which is read.
    unsigned FramebufferOf(const RenderTexture* texture);
    /// The one that is drawn into: the texture's own, or the buffer of its samples.
    unsigned DrawingBufferOf(const RenderTexture* texture);
    static void Resolve(const RenderTexture& texture);
    void Select(unsigned framebuffer, Vec2i size);
    /// Samples the full-size level of the texture alone where the batch's triangles cannot need a smaller one.
    void ChooseLevels(const DrawList& list, const DrawList::Batch& batch, const Mat4& worldToClip,
                      const Texture* texture, const GpuTexture& onGpu);
    void DrawScreen(const DrawList& list, unsigned output, const std::optional<std::span<const Rect>>& parts);
    /// `scale` takes the pass's pixels to the framebuffer's.
    void DrawPass(const DrawList& list, const DrawList::Pass& pass, Vec2 scale);
    /// Keeps drawing within the clip, scaled to the framebuffer's pixels, and within `_area`.
    void Cut(const std::optional<Rect>& clip, Vec2 scale);
    void Clear(Color color);
    /// Draws an opaque colour over the area, in the screen's pixels.
    void Fill(const Rect& area, Color color);

    /// Textures may outlive the context; this tells them whether theirs still lives.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    unsigned _vertexBuffer = 0;
    unsigned _fillBuffer = 0;  ///< the corners of `Fill`
    Shaders _shaders;
    Texture _white{1, 1, Color32()};
    Texture _zero{1, 1};
    std::unique_ptr<RenderTexture> _scaled;
    std::optional<Rect> _area;  ///< the pixels that the screen's passes may change
    Vec2 _viewport;
    /// Bilinear samplers without the smaller levels, by `WrapMode`.
    unsigned _levelZero[2] = {};
    unsigned _sampler = 0;  ///< the one bound, or none
};

}  // namespace engine
