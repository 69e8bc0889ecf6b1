#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Enum.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scenery/Bounds.h"

namespace engine {

/// Each is one unit across, around the origin. The quad faces -z.
enum class MeshShape { None, Quad, Cube, Sphere };
constexpr std::string_view EnumNames(MeshShape) {
    return "None Quad Cube Sphere";
}

/// The bones that move a vertex, written `[bone, weight, bone, weight, ...]`.
struct BoneWeights {
    static constexpr int Most = 4;

    void Read(const Value& json, FieldReader& reader);

    std::array<std::uint32_t, Most> bones{};
    std::array<float, Most> weights{};  ///< their sum is 1, or 0 for a vertex that no bone moves
};

/// Triangles in three dimensions, clockwise as seen from outside. Every list of the vertices' attributes is either
/// empty or as long as `vertices`.
class Mesh final : public Asset {
public:
    struct Part {
        std::shared_ptr<const Mesh> mesh;
        Mat4 matrix{1};
    };

    static void Describe(TypeBuilder<Mesh>& type);
    static std::shared_ptr<Mesh> Create(MeshShape shape);
    /// One mesh of all the parts, each moved by its matrix. Its bones are those of the parts, one after the other.
    static std::shared_ptr<Mesh> Merge(std::span<const Part> parts);
    std::shared_ptr<Mesh> Clone() const { return std::make_shared<Mesh>(*this); }
    void OnLoaded() override;

    /// To be called after the lists have been changed. Throws when they do not fit together.
    void Finish();
    const Bounds& LocalBounds() const { return _bounds; }
    /// Squeezes the texture coordinates from the whole texture into a part of it.
    void MapUvInto(const Rect& part);

    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec4> tangents;
    std::vector<Vec2> uv;
    std::vector<Vec2> uv2;
    std::vector<Color> colors;
    std::vector<BoneWeights> boneWeights;
    /// For each bone, from the mesh's space to the bone's while it rests.
    std::vector<Mat4> bindPoses;
    std::vector<std::uint32_t> triangles;

private:
    void AddShape(MeshShape shape);
    /// A sheet of `steps` x `steps` cells. `place` gives the position and the normal for a texture coordinate.
    template <class F>
    void AddSheet(std::uint32_t steps, F place);
    void Append(const Mesh& part, const Mat4& matrix);

    Bounds _bounds;
    MeshShape _shape = MeshShape::None;
    std::vector<Vec3> _restingBones;
};

/// A normal of length 1, or 0 where the matrix flattens the surface away.
Vec3 TransformNormal(const Mat4& matrix, Vec3 normal);

}  // namespace engine
