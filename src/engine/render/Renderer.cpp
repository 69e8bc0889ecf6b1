/*
 * Gathers what the cameras and the overlay show into a draw list and has the GPU draw it, into the
 * window or into a texture to be read. Each of these paths calls `Record`, which rebuilds the one
 * list from scratch. The window path keeps the list it last drew, so that an unchanged frame costs
 * no drawing; reading a frame clears that kept list.
 */
#include "engine/render/Renderer.h"

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/Gpu.h"
#include "engine/render/Screen.h"

namespace engine {

const DrawList& Renderer::Record() {
    onBeforeRecord();

    // Textures are drawn before the screen that shows them.
    const auto drawsEarlier = [](const Camera* a, const Camera* b) {
        // False sorts before true, so a camera with a target at depth 5 precedes a window camera
        // at depth -1. Among equals, `upper_bound` keeps the order of `Camera::All`.
        return std::pair(!a->target, a->depth) < std::pair(!b->target, b->depth);
    };
    _cameras.clear();
    for (const Camera* camera : Camera::All())
        _cameras.insert(std::ranges::upper_bound(_cameras, camera, drawsEarlier), camera);

    _list.Clear();
    for (const Camera* camera : _cameras)
        RecordPass(camera, {.worldToClip = camera->WorldToClip(),
                            .target = camera->target.get(),
                            .clear = camera->clears ? std::optional(camera->background) : std::nullopt});

    constexpr float Deep = 1e6f;
    const Vec2 size = The<Screen>().Size();
    RecordPass(nullptr, {.worldToClip = glm::orthoLH_NO(0.0f, size.x, 0.0f, size.y, -Deep, Deep), .overlay = true});
    return _list;
}

void Renderer::RecordPass(const Camera* camera, const DrawList::Pass& pass) {
    _list.BeginPass(pass);
    for (const Collect& stage : _stages)
        stage(camera, _list);
}

bool Renderer::DrawToWindow(bool damaged) {
    Record();
    const float scale = The<Screen>().RenderScale();
    std::optional<std::span<const Rect>> parts =
        !damaged && scale == _shownScale ? _changes.Between(_shown, _list, The<Screen>().Size(), &Gpu::HasSeen)
                                         : std::nullopt;
    if (parts && parts->empty())
        return false;
    // Without `parts` the whole window is drawn. This follows the early return because an
    // unchanged frame needs no drawing either way.
    if (!The<GlContext>().KeepsPixels())
        parts.reset();
    The<Gpu>().DrawToWindow(_list, parts);
    // The old list goes back to be cleared and refilled by the next `Record`.
    std::swap(_list, _shown);
    _shownScale = scale;
    return true;
}

std::shared_ptr<Texture> Renderer::Capture() {
    onBeforeRead();
    _shown.Clear();  // this uploads textures whose changes the window has yet to show
    const auto picture = std::make_shared<RenderTexture>(The<Screen>().Width(), The<Screen>().Height(), 16);
    The<Gpu>().Draw(Record(), *picture);
    The<Gpu>().Read(*picture, Gpu::Alpha::Opaque);
    return picture;
}

void Renderer::ReadBack(RenderTexture& texture) {
    onBeforeRead();
    _shown.Clear();
    The<Gpu>().DrawTextures(Record());
    The<Gpu>().Read(texture, Gpu::Alpha::Kept);
}

}  // namespace engine
