#pragma once

#include <memory>
#include <span>

#include "engine/scene/Component.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

/// Components that save draw calls by merging the scenery below them. A group is the renderers that share a shader.
namespace widgets {

using RendererGroup = std::span<const engine::Ref<engine::MeshRenderer>>;

/// Gives the group one material, with all its textures in one atlas.
void CombineTexture(RendererGroup group);
/// Replaces the group by one mesh, on a new child of `root` with the first one's material. Empty for an empty group.
engine::Ref<engine::Node> CombineMesh(RendererGroup group, engine::Node& root, const std::string& name);

/// Offers the two steps to the scene, and does nothing by itself.
class CombineMeshAndMaterials : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CombineMeshAndMaterials>& type);

    /// Leaves out the children of nodes named "Common".
    static void CombineTransformTexture(engine::Node& root);
    static void CombineTransformMesh(engine::Node& root);

private:
    /// A message names the root by its `Scene::Find` path; without one it is the component's own node.
    template <void (*Step)(engine::Node&)>
    void RunOn(const engine::Value& root);
};

class CombineTextures final : public CombineMeshAndMaterials {
public:
    void OnStart() override { CombineTransformTexture(Owner()); }
};

class CombineMeshs final : public CombineMeshAndMaterials {
public:
    void OnStart() override { CombineTransformMesh(Owner()); }
};

/// For toon scenery: an atlas for each of its three shaders, and below each child a mesh for each of them.
class tist final : public engine::Component {
public:
    void Classify();

    void OnStart() override { Classify(); }

private:
    static void CombineShader(RendererGroup group) { CombineTexture(group); }
    static void DoCom(RendererGroup group, engine::Node& root) { CombineMesh(group, root, "Next"); }
};

/// Merges the skinned parts of a figure into one skinned mesh with one atlas, and destroys their nodes.
class CombineSkinMeshRenderAndMaterials final : public engine::Component {
public:
    static std::shared_ptr<engine::Mesh> CreatMeshWithMesh(const engine::Mesh& mesh);

    void OnStart() override;

    engine::Ref<engine::Node> combineMesh;
    engine::Ref<engine::Node> rootBone;
};

}  // namespace widgets
