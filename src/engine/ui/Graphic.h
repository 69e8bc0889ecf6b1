#pragma once

#include <memory>
#include <optional>

#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/ui/VertexList.h"

namespace engine {

class Camera;
class Canvas;
class DrawList;

/// Something that a canvas draws: by itself a rectangle of one colour. It keeps its mesh, in its node's space, until it
/// is marked dirty, so moving, fading and tinting rebuild nothing.
///
/// A subclass that overrides `OnEnable`, `OnDisable` or `OnResized` calls the inherited one.
class Graphic : public Component {
public:
    static void Describe(TypeBuilder<Graphic>& type);

    Color GetColor() const { return _color; }
    void SetColor(Color color);
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { SetColor(_color.WithAlpha(alpha)); }
    /// Multiplies the finished mesh. Controls show their state with it.
    Color Tint() const { return _tint.ToColor(); }
    void SetTint(Color tint) { _tint = tint; }
    /// Null for the default one.
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    /// Null draws as white.
    virtual const Texture* MainTexture() const { return nullptr; }
    Ref<Canvas> GetCanvas() const;

    /// The mesh is rebuilt before the frame is drawn.
    virtual void SetVerticesDirty();
    /// Tells the layouts that the preferred size may have changed.
    void SetLayoutDirty();
    void SetAllDirty();
    /// As it was last built, with its effects.
    const VertexList& Mesh() const { return _mesh; }

    /// Whether a pointer at that screen point is on it: it is a raycast target, the point is in its rectangle, and no
    /// clip, canvas group or `HitFilter` of its node or above lets the point pass.
    bool IsHit(Vec2 screenPoint, Ref<Camera> camera) const;

    /// The calls of a `RectClip`, with its rectangle in screen pixels. Without `valid` nothing is culled or clipped.
    virtual void Cull(const Rect& clipRect, bool valid);
    virtual void SetClipRect(const Rect& clipRect, bool valid);
    bool IsCulled() const { return _culled; }

    void OnEnable() override;
    void OnDisable() override;
    void OnResized() override { SetVerticesDirty(); }

    Event<> onVerticesDirty;
    bool raycastTarget = true;
    bool maskable = true;  ///< whether clips apply to it

protected:
    /// Fills the mesh, which comes empty.
    virtual void OnPopulateMesh(VertexList& mesh);
    /// Comes when the mesh effects have had their turn.
    virtual void OnMeshRebuilt(VertexList& /*mesh*/) {}

    /// Sets a field that the mesh depends on, and tells whether that changed it.
    template <class T>
    bool Change(T& field, std::type_identity_t<T> value) {
        if (field == value)
            return false;
        field = std::move(value);
        SetVerticesDirty();
        return true;
    }

    /// The mesh is made of a font's glyphs, which are kept on whole pixels and made anew for another scale.
    bool _drawsGlyphs = false;

private:
    friend class Canvases;

    void Rebuild();
    void JoinCanvas(float scale, Ref<Camera> camera, bool underClip);
    void Draw(DrawList& list, float alpha, bool overlay) const;

    VertexList _mesh;
    std::shared_ptr<Material> _material;
    Color32 _tint;
    bool _dirty = false;
    bool _culled = false;
    bool _underClip = false;
    std::optional<Rect> _clipRect;
    Rect _bounds;
    Color _color;
    float _canvasScale = 0;
    Ref<Camera> _camera;
};

}  // namespace engine
