#pragma once

#include <memory>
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

    /// Whether drawing the list again is sure to give the same pixels. Materials do not tell when they change.
    static bool HasSeenAllOf(const DrawList& list);
    /// The screen's passes go into `screen`, or into the window when that is null.
    void Draw(const DrawList& list, const RenderTexture* screen);
    /// Only the passes that have a target.
    void DrawTextures(const DrawList& list);
    /// Fills the texture's pixels with what has been drawn into it.
    void Read(RenderTexture& texture, Alpha alpha);

private:
    GpuTexture& Bind(const Texture& texture);
    void BindData(const Texture* texture);
    void Upload(const Texture& texture, int levels);
    /// The framebuffer of the texture itself, which is read.
    unsigned FramebufferOf(const RenderTexture* texture);
    /// The one that is drawn into: the texture's own, or the buffer of its samples.
    unsigned DrawingBufferOf(const RenderTexture* texture);
    static void Resolve(const RenderTexture& texture);
    /// `scale` takes the pass's pixels to the framebuffer's.
    void DrawPass(const DrawList& list, const DrawList::Pass& pass, Vec2 scale);

    /// Textures may outlive the context; this tells them whether theirs still lives.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    Shaders _shaders;
    Texture _white{1, 1, Color32()};
    Texture _zero{1, 1};
    std::unique_ptr<RenderTexture> _scaled;
    std::vector<Color32> _strip;
};

}  // namespace engine
