/*
 * Keeps the mesh of one canvas element and hands it to the draw list. A change to the mesh queues
 * the graphic with the shared `Canvases`; `Rebuild` then fills the mesh, runs the node's mesh
 * effects and measures the bounds that `Cull` uses. `JoinCanvas` supplies the scale and camera,
 * and `Draw` applies transform and tint to a copy of the vertices, so the stored mesh stays as
 * built. Hit tests walk up the node tree and need no mesh.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Canvases.h"
#include "engine/ui/HitFilter.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/ScreenSpace.h"

namespace engine {

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Base<Component>()
        .Field("color", &Graphic::_color)
        .Field("material", &Graphic::_material)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("maskable", &Graphic::maskable);
}

void Graphic::SetColor(Color color) {
    Change(_color, color);
}

Ref<Canvas> Graphic::GetCanvas() const {
    return Canvas::Above(Owner());
}

// The `_dirty` flag keeps a graphic from being queued twice. An inactive one is not queued, since
// `OnEnable` marks everything dirty again, but the event is raised either way.
void Graphic::SetVerticesDirty() {
    if (IsActiveAndEnabled() && !std::exchange(_dirty, true))
        The<Canvases>()._dirty.emplace_back(this);
    onVerticesDirty();
}

void Graphic::SetLayoutDirty() {
    if (IsActiveAndEnabled())
        The<Canvases>().onLayoutDirty(Owner());
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
}

void Graphic::OnEnable() {
    The<Canvases>().InvalidateOrder();
    Owner().AddRect();
    SetAllDirty();
}

void Graphic::OnDisable() {
    The<Canvases>().InvalidateOrder();
    // Called directly, because the check in `SetLayoutDirty` would drop the message for a graphic
    // that no longer counts as active.
    The<Canvases>().onLayoutDirty(Owner());
}

bool Graphic::IsHit(Vec2 screenPoint, Ref<Camera> camera) const {
    if (!raycastTarget || !IsActiveAndEnabled() || !ContainsScreenPoint(Owner(), screenPoint, camera))
        return false;
    // With `_underClip` set the rectangle is not tested here, and the filters met on the way up
    // decide.
    if (_clipRect && !_clipRect->Contains(screenPoint) && !_underClip)
        return false;  // clipped from outside its own branch

    bool heedsGroups = true;
    bool heedsFilters = true;
    for (const Node* node = &Owner(); node; node = node->Parent().Get()) {
        bool sortsByItself = false;
        for (int i = 0; i < node->ComponentCount(); ++i) {
            const Component* component = &node->ComponentAt(i);
            if (!component->IsActiveAndEnabled())
                continue;
            if (const auto* filter = dynamic_cast<const HitFilter*>(component)) {
                if (heedsFilters && !filter->AcceptsHit(screenPoint, camera))
                    return false;
            } else if (const auto* group = dynamic_cast<const CanvasGroup*>(component)) {
                if (heedsGroups && !group->blocksRaycasts)
                    return false;
                // The group itself still counts; only the groups met after it are ignored.
                heedsGroups &= !group->ignoreParentGroups;
            } else if (const auto* canvas = dynamic_cast<const Canvas*>(component)) {
                sortsByItself = canvas->OverridesSorting();
            }
        }
        // Applied after the node's last component, so filters beside a canvas that sorts by itself
        // still count, whatever their order, and those on the nodes above do not.
        heedsFilters &= !sortsByItself;
    }
    return true;
}

void Graphic::Cull(const Rect& clipRect, bool valid) {
    _culled = valid && !clipRect.Overlaps(ScreenBounds(Owner(), _bounds, _camera));
}

void Graphic::SetClipRect(const Rect& clipRect, bool valid) {
    _clipRect = valid ? std::optional(clipRect) : std::nullopt;
}

void Graphic::OnPopulateMesh(VertexList& mesh) {
    if (const Rect rect = Owner().LocalRect(); rect.width > 0 && rect.height > 0)
        mesh.AddQuad(rect, _color);
}

void Graphic::Rebuild() {
    _mesh.Clear();
    const bool built = Guarded(this, [&] {
        OnPopulateMesh(_mesh);
        _mesh.DropBrokenTriangles();
        // Effects run in component order, each on the result of the one before, so broken
        // triangles are dropped between them.
        for (int i = 0; i < Owner().ComponentCount(); ++i) {
            Component* component = &Owner().ComponentAt(i);
            if (auto* effect = component != this ? dynamic_cast<MeshEffect*>(component) : nullptr) {
                if (effect->IsActiveAndEnabled())
                    effect->ModifyMesh(_mesh);
                _mesh.DropBrokenTriangles();
            }
        }
        OnMeshRebuilt(_mesh);
    });
    // A failed build may leave half a mesh, so nothing of it is kept.
    if (!built)
        _mesh.Clear();
    // Measured last, so that what the effects add outside the rectangle counts for culling.
    _bounds = _mesh.Bounds();
}

void Graphic::JoinCanvas(float scale, Ref<Camera> camera, bool underClip) {
    _camera = camera;
    if (std::exchange(_canvasScale, scale) != scale && _drawsGlyphs)
        SetVerticesDirty();
    // Leaving a clip undoes what it set, or the graphic would stay cut off or culled by a
    // rectangle that no longer applies.
    if (std::exchange(_underClip, underClip) && !underClip) {
        SetClipRect({}, false);
        Cull({}, false);
    }
}

void Graphic::Draw(DrawList& list, float alpha, bool overlay) const {
    const Color32 tint = alpha == 1 ? _tint : _tint * Color32(Color::White().WithAlpha(alpha));
    const std::span<const Vertex> vertices = _mesh.Vertices();
    if (_culled || tint.a == 0 || _mesh.Indices().empty())
        return;
    // Invisible rectangles that only catch the pointer are often as large as the screen.
    if (std::ranges::all_of(vertices, [](const Vertex& vertex) { return vertex.color.a == 0; }))
        return;

    // In an overlay the translation alone is rounded, so 10.4 becomes 10 and glyphs stay on whole
    // pixels, while their turn and size are kept.
    Mat4 toWorld = Owner().LocalToWorld();
    if (_drawsGlyphs && overlay)
        toWorld[3] = glm::round(toWorld[3]);
    const bool tinted = tint != Color32();
    const DrawList::State state{MainTexture(), _material.get(), _clipRect, _drawsGlyphs};
    DrawList::Vertex* out = list.Add(state, vertices.size(), _mesh.Indices()).data();
    for (const Vertex& vertex : vertices)
        *out++ = {TransformPoint(toWorld, vertex.position), vertex.uv, tinted ? vertex.color * tint : vertex.color};
}

}  // namespace engine
