/*
 * Merges scenery to save draw calls, in two independent steps over renderers grouped by shader:
 * CombineTexture packs a group's textures into one atlas under one material, and CombineMesh joins
 * a group's meshes on a new node. The components differ in when they run these steps and on which
 * root. Where both are wanted the atlas comes first, since a merged mesh keeps just one material.
 * Skinned figures go through the same SharedSkin but are merged by their own code, which also
 * collects bones.
 */
#include "widgets/effects/Combiners.h"

#include "engine/scene/Scene.h"
#include "engine/scenery/Atlas.h"
#include "engine/scenery/MeshRenderer.h"

namespace widgets {

using namespace engine;

namespace {

constexpr int AtlasSide = 1024;
constexpr int AtlasPadding = 10;

// A group is created together with its first member, so `members` is never empty when
// GroupByShader returns it.
struct ShaderGroup {
    std::string shader;
    std::vector<Ref<MeshRenderer>> members;
};

/// In the order of first appearance. A renderer without a material or a mesh is in none.
std::vector<ShaderGroup> GroupByShader(Node& root) {
    std::vector<ShaderGroup> groups;
    for (const Ref<MeshRenderer> renderer : root.GetAllInChildren<MeshRenderer>()) {
        const Ref<MeshFilter> filter = renderer->Owner().Get<MeshFilter>();
        // Inactive nodes are skipped, which also keeps out the sources that an earlier CombineMesh
        // switched off.
        if (!renderer->Owner().IsActive() || !renderer->SharedMaterial() || !filter || !filter->SharedMesh())
            continue;
        const std::string& shader = renderer->SharedMaterial()->shader;
        const auto known = std::ranges::find(groups, shader, &ShaderGroup::shader);
        (known != groups.end() ? *known : groups.emplace_back(ShaderGroup{shader})).members.push_back(renderer);
    }
    return groups;
}

/// The main, wall and grass groups.
std::array<std::vector<Ref<MeshRenderer>>, 3> ToonGroups(Node& root) {
    const std::vector<ShaderGroup> groups = GroupByShader(root);
    const auto membersOf = [&](std::string_view shader) {
        const auto found = std::ranges::find(groups, shader, &ShaderGroup::shader);
        // A shader that is not in use gives an empty group, which CombineTexture and CombineMesh
        // both accept.
        return found == groups.end() ? ShaderGroup().members : found->members;
    };
    return {membersOf("Shader Forge/ToonMain"), membersOf("Shader Forge/ToonWall"), membersOf("Shader Forge/grass")};
}

/// Gathers the main textures of renderers, each once, and makes the material that shows them all.
class SharedSkin {
public:
    /// False, with a warning, for a renderer that has no texture.
    bool Add(const SceneryRenderer& renderer) {
        const std::shared_ptr<Material>& material = renderer.SharedMaterial();
        const std::shared_ptr<Texture> texture = material ? material->GetTexture() : nullptr;
        if (!texture) {
            Log(LogLevel::Warning, "A renderer without \"_MainTex\" is left out of the atlas", &renderer);
            return false;
        }
        // Cloned once, from the first textured renderer, so the atlas never ends up in a material
        // that other scenery still uses. The other renderers' own material settings are not
        // carried over.
        if (!_material)
            _material = material->Clone();
        // The search yields the size of the list for a new texture, which is the index it gets
        // when appended. Textures A, B, A give indices 0, 1, 0 with two textures stored, so the
        // third renderer shares the first one's part of the atlas.
        _textureOf.push_back(std::ranges::find(_textures, texture) - _textures.begin());
        if (_textureOf.back() == _textures.size())
            _textures.push_back(texture);
        return true;
    }

    /// A copy of the first renderer's material, with the atlas.
    std::shared_ptr<Material> Pack() {
        // Needs at least one successful Add before it, as the material is null until then.
        _atlas = Atlas::Pack(_textures, AtlasSide, AtlasPadding);
        _material->SetTexture(Material::MainTextureName, _atlas.texture);
        return _material;
    }

    /// By the order in which the renderers were added.
    const Rect& PartOf(std::size_t renderer) const { return _atlas.parts[_textureOf[renderer]]; }

private:
    std::shared_ptr<Material> _material;
    std::vector<std::shared_ptr<Texture>> _textures;
    std::vector<std::size_t> _textureOf;
    Atlas _atlas;
};

}  // namespace

// Renderers without a texture keep their own material and mesh coordinates.
void CombineTexture(RendererGroup group) {
    SharedSkin skin;
    std::vector<Ref<MeshRenderer>> textured;
    for (const Ref<MeshRenderer> renderer : group)
        if (skin.Add(*renderer))
            textured.push_back(renderer);
    if (textured.empty())
        return;

    const std::shared_ptr<Material> material = skin.Pack();
    for (std::size_t i = 0; i < textured.size(); ++i) {
        textured[i]->SetSharedMaterial(material);
        // `i` fits PartOf because `textured` holds exactly the renderers that Add accepted, in the
        // same order.
        textured[i]->Owner().Get<MeshFilter>()->OwnMesh()->MapUvInto(skin.PartOf(i));
    }
}

// The whole result is drawn with the first renderer's material, so the group should share one
// already, as it does after CombineTexture. The sources are switched off, not destroyed.
Ref<Node> CombineMesh(RendererGroup group, Node& root, const std::string& name) {
    if (group.empty())
        return nullptr;
    const Ref<Node> merged = Node::Create(name);
    merged->SetParent(root, true);
    merged->Add<MeshRenderer>()->SetSharedMaterial(group.front()->SharedMaterial());

    // Not quite the identity below a root that is both turned and stretched.
    const Mat4 worldToMerged = merged->WorldToLocal();
    std::vector<Mesh::Part> parts;
    for (const Ref<MeshRenderer> renderer : group) {
        Node& node = renderer->Owner();
        // Read from right to left: the source's vertices go to world space and from there into the
        // merged node's space, so the scenery stays where it was.
        parts.push_back({node.Get<MeshFilter>()->SharedMesh(), worldToMerged * node.LocalToWorld()});
        if (&node == &root)  // which would take the merged mesh with it
            renderer->SetEnabled(false);
        else
            node.SetActive(false);
    }
    merged->Add<MeshFilter>()->SetSharedMesh(Mesh::Merge(parts));
    return merged;
}

// Lets both messages share the choice of root. A path that finds no node skips the step.
template <void (*Step)(Node&)>
void CombineMeshAndMaterials::RunOn(const Value& root) {
    if (const Ref<Node> node = root.IsString() ? The<Scene>().Find(root.AsString()) : Owner())
        Step(*node);
}

void CombineMeshAndMaterials::Describe(TypeBuilder<CombineMeshAndMaterials>& type) {
    type.Base<Component>()
        .Message<&CombineMeshAndMaterials::RunOn<CombineTransformTexture>>("CombineTransformTexture")
        .Message<&CombineMeshAndMaterials::RunOn<CombineTransformMesh>>("CombineTransformMesh");
}

void CombineMeshAndMaterials::CombineTransformTexture(Node& root) {
    for (ShaderGroup& group : GroupByShader(root)) {
        std::erase_if(group.members, [](Ref<MeshRenderer> renderer) {
            const Ref<Node> parent = renderer->Owner().Parent();
            return parent && parent->Name() == "Common";
        });
        // The filter may have emptied the group, in which case this returns without a change.
        CombineTexture(group.members);
    }
}

// The groups are gathered once, before any merging, so the new nodes under `root` are not merged
// again. As no group is empty, CombineMesh always returns a node here and `front()` is valid.
void CombineMeshAndMaterials::CombineTransformMesh(Node& root) {
    for (const auto& [shader, members] : GroupByShader(root))
        CombineMesh(members, root, shader)->SetLayer(members.front()->Owner().Layer());
}

// Atlases are made over the whole subtree first, so that all children share them. Merging first
// would leave each mesh with its first renderer's texture alone. The groups are then gathered
// again for each child, which keeps the children as separate meshes.
void tist::Classify() {
    const auto all = ToonGroups(Owner());
    LogInfo("{}", all[1].size());
    for (const RendererGroup group : all)
        CombineShader(group);

    for (const Ref<Node> child : Owner().Children()) {
        const auto groups = ToonGroups(*child);
        LogInfo("{} {} {} {}", child->Name(), groups[0].size(), groups[1].size(), groups[2].size());
        for (const RendererGroup group : groups)
            DoCom(group, *child);
    }
}

std::shared_ptr<Mesh> CombineSkinMeshRenderAndMaterials::CreatMeshWithMesh(const Mesh& mesh) {
    return mesh.Clone();
}

void CombineSkinMeshRenderAndMaterials::OnStart() {
    combineMesh = Node::Create("combineMesh", Owner());
    rootBone = Owner().Find("root");

    SharedSkin skin;
    // A renderer on the figure's own node is passed over, because each source's node is destroyed
    // below. The mesh test comes before Add, so that a renderer without a mesh takes no index in
    // the skin and `sources[i]` matches `PartOf(i)`.
    std::vector<Ref<SkinnedMeshRenderer>> sources;
    for (const Ref<SkinnedMeshRenderer> renderer : Owner().GetAllInChildren<SkinnedMeshRenderer>())
        if (&renderer->Owner() != &Owner() && renderer->mesh && skin.Add(*renderer))
            sources.push_back(renderer);

    // Added only after the sources are gathered, or the search would come across this renderer
    // too.
    SkinnedMeshRenderer& merged = *combineMesh->Add<SkinnedMeshRenderer>();
    merged.castsShadows = false;
    merged.rootBone = rootBone;
    // Pack would have no material to work on; the new node stays with a renderer that has no mesh.
    if (sources.empty())
        return;
    merged.SetSharedMaterial(skin.Pack());

    std::vector<Mesh::Part> parts;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const SkinnedMeshRenderer& source = *sources[i];
        // The coordinates are remapped on a clone, as other figures may use the same mesh.
        const std::shared_ptr<Mesh> copy = CreatMeshWithMesh(*source.mesh);
        copy->MapUvInto(skin.PartOf(i));
        parts.push_back({copy, Owner().WorldToLocal() * source.Owner().LocalToWorld()});
        // One bone for each bind pose, or the later parts would follow the wrong ones.
        for (std::size_t bone = 0; bone < copy->bindPoses.size(); ++bone)
            merged.bones.push_back(bone < source.bones.size() ? source.bones[bone] : nullptr);
        Destroy(source.Owner());
    }
    merged.mesh = Mesh::Merge(parts);
}

}  // namespace widgets
