#pragma once

#include <array>
#include <memory>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scenery/Bounds.h"

namespace engine {

class Camera;

/// Something that cameras draw in the world. The solid ones are drawn first and hide what lies behind them; the others
/// are blended over them by `sortingOrder`, and then from the back to the front.
class SceneryRenderer : public Component {
public:
    static void Describe(TypeBuilder<SceneryRenderer>& type);

    /// May be null, and may be that of other renderers too.
    const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// The first call replaces the shared material by a copy, which is then free to be changed. Null without one.
    const std::shared_ptr<Material>& OwnMaterial();

    /// Also while it is disabled.
    virtual Bounds WorldBounds() const = 0;
    /// Whether any camera draws it, as the cameras stood when this was first asked in this frame.
    bool IsVisible() const;

    void OnEnable() override;
    void OnDisable() override;

    int sortingOrder = 0;

protected:
    virtual bool IsSolid() const { return false; }
    virtual bool CastsShadow() const { return false; }
    /// Null for that of the material.
    virtual const Texture* MainTexture() const { return nullptr; }
    virtual void Draw(DrawList& list, const DrawList::State& state, const Camera& camera) const = 0;

    /// The corners run clockwise from the lower left.
    static void AddQuad(DrawList& list, const DrawList::State& state, const std::array<Vec3, 4>& corners,
                        const Rect& uv, Color32 color);

private:
    friend class Scenery;

    std::shared_ptr<Material> _material;
    bool _ownsMaterial = false;
};

}  // namespace engine
