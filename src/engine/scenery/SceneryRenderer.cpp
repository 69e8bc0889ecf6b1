/*
 * Keeps the list of enabled renderers and turns it into draw calls for one camera at a time.
 * Renderers enter and leave the list as they are enabled and disabled, and the render stage calls
 * `Collect` with a camera. That pass draws solid renderers as it meets them, then the shadows,
 * then the blended ones in sorted order. Questions about visibility are answered apart from this,
 * from camera frustums stored once a frame.
 */
#include "engine/scenery/SceneryRenderer.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

/// The enabled renderers, and what each camera sees of them.
class Scenery {
public:
    Scenery() {
        The<Renderer>().At(Renderer::Stage::Scenery).Add(nullptr, [this](const Camera* camera, DrawList& list) {
            if (camera)
                Collect(*camera, list);
        });
    }

    bool IsSeen(const SceneryRenderer& renderer) {
        // The first question in a frame rebuilds the views, and later ones reuse them. The
        // renderer's bounds are taken afresh each time.
        if (const std::int64_t frame = The<Time>().Frame(); std::exchange(_viewsFrame, frame) != frame) {
            _views.clear();
            for (Camera* camera : Camera::All())
                _views.push_back({camera, Frustum(camera->WorldToClip())});
        }
        const Bounds bounds = renderer.WorldBounds();
        return std::ranges::any_of(_views, [&](const View& view) {
            // The reference is tested first because the views are kept beyond the call that made
            // them.
            return view.camera && view.camera->Sees(renderer.Owner().Layer()) && view.frustum.Touches(bounds);
        });
    }

    std::vector<const SceneryRenderer*> renderers;

private:
    struct View {
        Ref<Camera> camera;
        Frustum frustum;
    };

    // The defaulted comparison goes through the members in the order they are declared, so that
    // order is the sorting rule. `index` settles ties, which keeps equal renderers from swapping
    // between frames.
    struct Blended {
        int order;
        float nearness;
        std::size_t index;

        auto operator<=>(const Blended&) const = default;
    };

    /// A texture cannot be drawn into itself.
    static bool ShowsTargetOf(const Camera& camera, const SceneryRenderer& renderer) {
        // Checks the renderer's own texture and that of its material. Only the camera that renders
        // into the texture skips the renderer.
        return camera.target && (renderer.MainTexture() == camera.target.get() ||
                                 (renderer._material && renderer._material->GetTexture() == camera.target));
    }

    void Collect(const Camera& camera, DrawList& list) {
        const Frustum frustum(camera.WorldToClip());
        const Vec3 forward = camera.Owner().Forward();
        const auto draw = [&](const SceneryRenderer& renderer, DrawList::State state) {
            state.texture = renderer.MainTexture();
            state.material = renderer._material.get();
            renderer.Draw(list, state, camera);
        };

        // Clearing keeps the memory of both lists for the next camera.
        _blended.clear();
        _casters.clear();
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            const SceneryRenderer& renderer = *renderers[i];
            if (!camera.Sees(renderer.Owner().Layer()) || ShowsTargetOf(camera, renderer))
                continue;
            if (renderer.CastsShadow())  // which may be in view when the renderer is not
                _casters.push_back(&renderer);
            const Bounds bounds = renderer.WorldBounds();
            if (!frustum.Touches(bounds))
                continue;
            // The distance is measured along the view direction from the world's origin, not from
            // the camera. That shifts every value by the same amount and leaves the order alone.
            // It is negated so that the farther sorts first: -15 comes before -7. Values that are
            // not finite are left out, since a NaN would break the ordering that the sort relies
            // on.
            if (renderer.IsSolid())
                draw(renderer, {.depth = DrawList::Depth::Written});
            else if (const float distance = glm::dot(forward, bounds.Center()); std::isfinite(distance))
                _blended.push_back({renderer.sortingOrder, -distance, i});
        }
        // Shadows come after the solid surfaces, whose depths they are tested against, and before
        // the blended ones, which go over them. A solid caster in view is thus drawn twice, once
        // as itself and once as a shadow.
        for (const SceneryRenderer* caster : _casters)
            draw(*caster, {.depth = DrawList::Depth::Tested, .shadow = true});
        std::sort(_blended.begin(), _blended.end());
        for (const Blended& each : _blended)
            draw(*renderers[each.index], {.depth = DrawList::Depth::Tested});
    }

    std::vector<View> _views;
    // Differs from frame 0, so that the views are built in that frame too.
    std::int64_t _viewsFrame = -1;
    std::vector<Blended> _blended;
    std::vector<const SceneryRenderer*> _casters;
};

void SceneryRenderer::Describe(TypeBuilder<SceneryRenderer>& type) {
    type.Base<Component>()
        .Field("material", &SceneryRenderer::_material)
        .Field("sortingOrder", &SceneryRenderer::sortingOrder);
}

void SceneryRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    // Makes the next `OwnMaterial` copy the new material instead of changing one that others may
    // share.
    _ownsMaterial = false;
}

const std::shared_ptr<Material>& SceneryRenderer::OwnMaterial() {
    // The exchange yields false once, which makes the copy, and true from then on. Without a
    // material the flag is not touched.
    if (_material && !std::exchange(_ownsMaterial, true))
        _material = _material->Clone();
    return _material;
}

bool SceneryRenderer::IsVisible() const {
    // The scenery's test looks at layers and bounds only, so being enabled has to be checked here.
    return IsActiveAndEnabled() && The<Scenery>().IsSeen(*this);
}

void SceneryRenderer::OnEnable() {
    // The list holds plain pointers, so a renderer has to be disabled before it is destroyed. Its
    // place in the list also decides ties among blended renderers.
    The<Scenery>().renderers.push_back(this);
}

void SceneryRenderer::OnDisable() {
    std::erase(The<Scenery>().renderers, this);
}

void SceneryRenderer::AddQuad(DrawList& list, const DrawList::State& state, const std::array<Vec3, 4>& corners,
                              const Rect& uv, Color32 color) {
    // Two triangles that share the diagonal from the first corner to the third, both in the
    // winding of the corners.
    static constexpr std::uint32_t Indices[] = {0, 1, 2, 0, 2, 3};
    const std::span<DrawList::Vertex> out = list.Add(state, corners.size(), Indices);
    out[0] = {corners[0], uv.Min(), color};
    out[1] = {corners[1], {uv.x, uv.Max().y}, color};
    out[2] = {corners[2], uv.Max(), color};
    out[3] = {corners[3], {uv.Max().x, uv.y}, color};
}

}  // namespace engine
