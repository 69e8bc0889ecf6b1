/*
 * Builds meshes from loaded lists, from basic shapes or from other meshes, and checks them. Each
 * way fills the vertex lists first and ends in `Finish`, which refuses lists that do not fit
 * together and measures the bounds. Shapes are made of sheets, grids that a function puts into
 * place. Merging appends one part after another and shifts its vertex and bone indices past those
 * already there.
 */
#include "engine/scenery/Mesh.h"

#include <numeric>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/TypeBuilder.h"

namespace engine {
namespace {

// A zero direction stays zero instead of becoming NaN.
Vec3 Normalized(Vec3 direction) {
    const float length = glm::length(direction);
    return length > 0 ? direction / length : direction;
}

/// Adds a part's attributes after those of the `first` vertices before it, and returns them. Where only one of the two
/// has the attribute, the other gets its default.
template <class T>
std::span<T> Join(std::vector<T>& all, std::size_t first, const std::vector<T>& part, std::size_t count) {
    if (all.empty() && part.empty())
        return {};
    // If `all` was empty, this gives the earlier vertices their defaults; the second resize does
    // the same for a part that lacks the attribute. With 4 vertices before and a part of 3, the
    // list ends at 7 either way.
    all.resize(first);
    all.insert(all.end(), part.begin(), part.end());
    all.resize(first + count);
    return std::span(all).subspan(first);
}

}  // namespace

Vec3 TransformNormal(const Mat4& matrix, Vec3 normal) {
    const Vec3 x = matrix[0], y = matrix[1], z = matrix[2];
    // The cross products form the inverse transpose times the determinant, so a flattening matrix
    // causes no division by zero. Stretching x by 2 takes (1, 1, 0) to (1, 2, 0) before
    // normalizing. A mirroring matrix has a negative determinant, which the sign below makes up
    // for.
    const Vec3 turned = glm::cross(y, z) * normal.x + glm::cross(z, x) * normal.y + glm::cross(x, y) * normal.z;
    const bool mirrored = glm::dot(x, glm::cross(y, z)) < 0;
    return Normalized(mirrored ? -turned : turned);
}

void BoneWeights::Read(const Value& json, FieldReader& reader) {
    const ValueList& list = json.AsList();
    if (list.size() % 2 != 0 || list.size() / 2 > Most)
        throw Error("expected up to {} pairs of a bone and its weight", Most);
    for (std::size_t i = 0; i < list.size() / 2; ++i) {
        ReadField(bones[i], list[2 * i], reader);
        ReadField(weights[i], list[2 * i + 1], reader);
        if (weights[i] < 0)
            throw Error("a weight cannot be negative");
    }
    // The list [0, 3, 1, 1] ends with weights of 0.75 and 0.25. A sum of zero is left alone, as
    // there is nothing to divide by.
    if (const float sum = std::reduce(weights.begin(), weights.end()); sum > 0)
        for (float& weight : weights)
            weight /= sum;
}

void Mesh::Describe(TypeBuilder<Mesh>& type) {
    type.Field("shape", &Mesh::_shape)
        .Field("vertices", &Mesh::vertices)
        .Field("normals", &Mesh::normals)
        .Field("tangents", &Mesh::tangents)
        .Field("uv", &Mesh::uv)
        .Field("uv2", &Mesh::uv2)
        .Field("colors", &Mesh::colors)
        .Field("boneWeights", &Mesh::boneWeights)
        .Field("restingBones", &Mesh::_restingBones)
        .Field("triangles", &Mesh::triangles);
}

std::shared_ptr<Mesh> Mesh::Create(MeshShape shape) {
    auto mesh = std::make_shared<Mesh>();
    mesh->AddShape(shape);
    mesh->Finish();
    return mesh;
}

void Mesh::OnLoaded() {
    AddShape(_shape);
    // The poses must exist before `Finish`, which checks the bone indices against them.
    for (const Vec3& position : _restingBones)
        bindPoses.push_back(Compose(-position, FromEuler({}), Vec3(1)));
    Finish();
}

void Mesh::Finish() {
    for (const std::size_t size :
         {normals.size(), tangents.size(), uv.size(), uv2.size(), colors.size(), boneWeights.size()})
        if (size != 0 && size != vertices.size())
            throw Error("a mesh of {} vertices has a list of {}", vertices.size(), size);
    if (triangles.size() % 3 != 0 || std::ranges::any_of(triangles, [this](auto i) { return i >= vertices.size(); }))
        throw Error("each triangle must be three of the mesh's vertices");
    // A slot without weight may hold any index, since it moves nothing.
    for (const BoneWeights& vertex : boneWeights)
        for (int i = 0; i < BoneWeights::Most; ++i)
            if (vertex.weights[i] > 0 && vertex.bones[i] >= bindPoses.size())
                throw Error("the mesh has no bone {}", vertex.bones[i]);

    _bounds = {};
    for (const Vec3& vertex : vertices)
        _bounds.Include(vertex);
}

void Mesh::MapUvInto(const Rect& part) {
    // A mesh without texture coordinates gets zeros, so all its vertices land on the part's
    // minimum corner. Each call squeezes what the last one left.
    uv.resize(vertices.size());
    for (Vec2& point : uv)
        point = part.Min() + part.Size() * point;
}

template <class F>
void Mesh::AddSheet(std::uint32_t steps, F place) {
    for (std::uint32_t row = 0; row <= steps; ++row) {
        for (std::uint32_t column = 0; column <= steps; ++column) {
            // Counting from the current size lets several sheets share the lists. In an empty
            // mesh, one step gives vertices 0 to 3 and the triangles 0 2 3 and 0 3 1.
            const auto here = static_cast<std::uint32_t>(vertices.size());
            const auto [position, normal] = place(uv.emplace_back(Vec2(column, row) / Vec2(steps, steps)));
            vertices.push_back(position);
            normals.push_back(normal);
            if (const std::uint32_t above = here + steps + 1; row < steps && column < steps)
                triangles.insert(triangles.end(), {here, above, above + 1, here, above + 1, here + 1});
        }
    }
}

void Mesh::AddShape(MeshShape shape) {
    const auto addFace = [this](Vec3 degrees, float depth) {
        AddSheet(1, [turn = FromEuler(degrees), depth](Vec2 at) {
            return std::pair(turn * Vec3(at - 0.5f, -depth), turn * Vec3(0, 0, -1));
        });
    };
    switch (shape) {
        case MeshShape::None: return;
        case MeshShape::Quad: return addFace({}, 0);
        case MeshShape::Cube:
            // Six separate faces make 24 vertices, because each corner needs a different normal
            // for each face that meets there.
            for (const Vec3& degrees : {Vec3(), {0, 90, 0}, {0, 180, 0}, {0, 270, 0}, {90, 0, 0}, {270, 0, 0}})
                addFace(degrees, 0.5f);
            return;
        case MeshShape::Sphere:
            return AddSheet(20, [](Vec2 at) {
                // The middle of the sheet faces -z. Its left and right edges meet at the back,
                // where doubled vertices let u run the whole way from 0 to 1.
                const Vec3 outward = FromEuler({180 * at.y - 90, 180 - 360 * at.x, 0}) * Vec3(0, 0, -1);
                return std::pair(outward / 2.0f, outward);
            });
    }
}

std::shared_ptr<Mesh> Mesh::Merge(std::span<const Part> parts) {
    auto merged = std::make_shared<Mesh>();
    for (const Part& part : parts)
        merged->Append(*part.mesh, part.matrix);
    merged->Finish();
    return merged;
}

void Mesh::Append(const Mesh& part, const Mat4& matrix) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const std::size_t count = part.vertices.size();
    for (Vec3& vertex : Join(vertices, first, part.vertices, count))
        vertex = TransformPoint(matrix, vertex);
    for (Vec3& normal : Join(normals, first, part.normals, count))
        normal = TransformNormal(matrix, normal);
    // A tangent lies in the surface, so the matrix turns it directly; the 0 leaves out the
    // translation.
    for (Vec4& tangent : Join(tangents, first, part.tangents, count))
        tangent = {Normalized(matrix * Vec4(Vec3(tangent), 0)), tangent.w};
    Join(uv, first, part.uv, count);
    Join(uv2, first, part.uv2, count);
    Join(colors, first, part.colors, count);
    for (const std::uint32_t index : part.triangles)
        triangles.push_back(first + index);

    // This must come before the part's poses are added: with 3 bones present, the part's bone 0
    // becomes 3.
    for (BoneWeights& vertex : Join(boneWeights, first, part.boneWeights, count))
        for (std::uint32_t& bone : vertex.bones)
            bone += static_cast<std::uint32_t>(bindPoses.size());
    // The bones alone place a skinned vertex, so they must undo the matrix.
    for (const Mat4& pose : part.bindPoses)
        bindPoses.push_back(pose * InverseAffine(matrix));
}

}  // namespace engine
