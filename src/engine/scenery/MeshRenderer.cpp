/*
 * Turns meshes into world-space vertices in a draw list, with the light already worked into their
 * colours. Plain and skinned renderers share `AddMesh` and differ in the matrix that they supply
 * for a vertex: the node's own, or a blend of bones. `MeshFilter` holds the mesh for the plain one
 * and copies it for a caller that wants to change it alone.
 */
#include "engine/scenery/MeshRenderer.h"

#include "engine/scenery/Light.h"

namespace engine {
namespace {

/// `matrixOf` gives the way into the world for the index of a vertex.
template <class F>
void AddMesh(DrawList& list, const DrawList::State& state, const Mesh& mesh, F matrixOf) {
    // Shadows and meshes without normals take no light, so their vertex colours stay as they are.
    const Ref<Light> light = mesh.normals.empty() || state.shadow ? nullptr : Light::Main();
    const Vec3 towardLight = light ? -light->Owner().Forward() : Vec3();
    const float ambient = light ? light->ambient : 1;

    const std::span<DrawList::Vertex> out = list.Add(state, mesh.vertices.size(), mesh.triangles);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // `matrixOf` returns by value; binding the result to a const reference keeps it alive for
        // this pass.
        const Mat4& toWorld = matrixOf(i);
        Color color = mesh.colors.empty() ? Color::White() : mesh.colors[i];
        if (light && mesh.normals[i] != Vec3()) {  // zero where a part without normals was merged in
            const float facing = glm::dot(TransformNormal(toWorld, mesh.normals[i]), towardLight);
            // An ambient of 0.6 and a facing of 0.5 give a brightness of 0.8. The multiplication
            // scales alpha too, so the old one is put back.
            color = (color * Lerp(ambient, 1.0f, Clamp01(facing))).WithAlpha(color.a);
        }
        out[i] = {TransformPoint(toWorld, mesh.vertices[i]), mesh.uv.empty() ? Vec2() : mesh.uv[i], color};
    }
}

}  // namespace

void MeshFilter::Describe(TypeBuilder<MeshFilter>& type) {
    type.Base<Component>().Field("mesh", &MeshFilter::_mesh);
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    _ownsMesh = false;
}

const std::shared_ptr<Mesh>& MeshFilter::OwnMesh() {
    // The exchange marks the mesh as owned, so later calls return the same copy until
    // `SetSharedMesh` clears the mark. With no mesh the mark is not touched.
    if (_mesh && !std::exchange(_ownsMesh, true))
        _mesh = _mesh->Clone();
    return _mesh;
}

void SurfaceRenderer::Describe(TypeBuilder<SurfaceRenderer>& type) {
    type.Base<SceneryRenderer>().Field("castsShadows", &SurfaceRenderer::castsShadows);
}

bool SurfaceRenderer::IsSolid() const {
    const Material* material = SharedMaterial().get();
    // A surface without a material counts as solid.
    return !material || (material->shader != shaders::Additive && material->GetColor().a >= 1);
}

bool SurfaceRenderer::CastsShadow() const {
    const Material* material = SharedMaterial().get();
    return castsShadows && material && material->shader == shaders::Shadowed && material->Has("_ShadowProjDir");
}

const Mesh* MeshRenderer::FindMesh() const {
    // The lookup is repeated until a filter is found, which is then kept.
    if (!_filter)
        _filter = Owner().Get<MeshFilter>();
    return _filter ? _filter->SharedMesh().get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* mesh = FindMesh();
    return mesh ? mesh->LocalBounds().Transformed(Owner().LocalToWorld()) : Bounds();
}

void MeshRenderer::Draw(DrawList& list, const DrawList::State& state, const Camera&) const {
    if (const Mesh* mesh = FindMesh())
        AddMesh(list, state, *mesh, [toWorld = Owner().LocalToWorld()](std::size_t) { return toWorld; });
}

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& type) {
    type.Base<SurfaceRenderer>()
        .Field("mesh", &SkinnedMeshRenderer::mesh)
        .Field("bones", &SkinnedMeshRenderer::bones)
        .Field("rootBone", &SkinnedMeshRenderer::rootBone);
}

const std::vector<Mat4>& SkinnedMeshRenderer::Pose() const {
    // A bone that is null or beyond the end of `bones` leaves the node's matrix in its place.
    // Callers must have checked `mesh`, and the next call overwrites the returned list.
    _pose.assign(mesh->bindPoses.size(), Owner().LocalToWorld());
    for (std::size_t i = 0; i < std::min(_pose.size(), bones.size()); ++i)
        if (bones[i])
            _pose[i] = bones[i]->LocalToWorld() * mesh->bindPoses[i];
    return _pose;
}

// A vertex lies between the places to which its bones would each take it.
Bounds SkinnedMeshRenderer::WorldBounds() const {
    if (!mesh)
        return {};
    // Vertices without weights follow the node, so its box counts along with those of the bones.
    Bounds bounds = mesh->LocalBounds().Transformed(Owner().LocalToWorld());
    for (const Mat4& toWorld : Pose())
        bounds.Include(mesh->LocalBounds().Transformed(toWorld));
    return bounds;
}

void SkinnedMeshRenderer::Draw(DrawList& list, const DrawList::State& state, const Camera&) const {
    if (!mesh)
        return;
    const std::vector<Mat4>& pose = Pose();
    AddMesh(list, state, *mesh, [&](std::size_t vertex) {
        const BoneWeights skin = mesh->boneWeights.empty() ? BoneWeights() : mesh->boneWeights[vertex];
        // With no weights the blend would stay a zero matrix, so the vertex follows the node
        // instead.
        if (skin.weights == BoneWeights().weights)
            return Owner().LocalToWorld();
        Mat4 blend(0);
        // `Mesh::Finish` checks that weighted bones have a bind pose, and `_pose` has one entry
        // for each of those. Weights of 0.75 and 0.25 put the vertex a quarter of the way from the
        // first bone's place to the second's.
        for (int i = 0; i < BoneWeights::Most; ++i)
            if (skin.weights[i] > 0)
                blend += pose[skin.bones[i]] * skin.weights[i];
        return blend;
    });
}

}  // namespace engine
