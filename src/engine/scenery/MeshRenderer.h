#pragma once

#include <memory>
#include <vector>

#include "engine/scenery/Mesh.h"
#include "engine/scenery/SceneryRenderer.h"

namespace engine {

/// Holds the mesh that its node's `MeshRenderer` draws.
class MeshFilter final : public Component {
public:
    static void Describe(TypeBuilder<MeshFilter>& type);

    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// The first call replaces the shared mesh by a copy, which is then free to be changed. Null without one.
    const std::shared_ptr<Mesh>& OwnMesh();

private:
    std::shared_ptr<Mesh> _mesh;
    bool _ownsMesh = false;
};

/// What the two renderers of meshes share. A surface is solid unless its material is additive or its colour
/// translucent.
class SurfaceRenderer : public SceneryRenderer {
public:
    static void Describe(TypeBuilder<SurfaceRenderer>& type);

    /// Takes effect with the shader `shaders::Shadowed`.
    bool castsShadows = true;

protected:
    bool IsSolid() const override;
    bool CastsShadow() const override;
};

class MeshRenderer final : public SurfaceRenderer {
public:
    Bounds WorldBounds() const override;

private:
    const Mesh* FindMesh() const;
    void Draw(DrawList& list, const DrawList::State& state, const Camera& camera) const override;

    mutable Ref<MeshFilter> _filter;
};

/// Draws a mesh whose vertices follow bones. Where a bone is missing, they follow the renderer's own node.
class SkinnedMeshRenderer final : public SurfaceRenderer {
public:
    static void Describe(TypeBuilder<SkinnedMeshRenderer>& type);

    Bounds WorldBounds() const override;

    std::shared_ptr<Mesh> mesh;
    std::vector<Ref<Node>> bones;  ///< one for each of the mesh's bind poses
    Ref<Node> rootBone;

private:
    /// For each bone, from the mesh's space to the world.
    const std::vector<Mat4>& Pose() const;
    void Draw(DrawList& list, const DrawList::State& state, const Camera& camera) const override;

    mutable std::vector<Mat4> _pose;
};

}  // namespace engine
