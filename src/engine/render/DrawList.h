#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/Color32.h"

namespace engine {

class Material;
class RenderTexture;
class Texture;

/// One frame, ready for the GPU: triangles in world space, in as few batches as their order allows. It holds plain
/// pointers, so it is good only until the scene changes.
class DrawList {
public:
    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Color32 color;

        bool operator==(const Vertex&) const = default;
    };

    /// Triangles whose depth is written are tested against it too.
    enum class Depth : unsigned char { Ignored, Tested, Written };

    /// What triangles must share to be drawn in one call.
    struct State {
        const Texture* texture = nullptr;  ///< white when there is none
        const Material* material = nullptr;
        std::optional<Rect> clip;  ///< in the pixels of the pass
        bool glyphs = false;       ///< the texture is a font's atlas
        Depth depth = Depth::Ignored;
        bool shadow = false;  ///< they are flattened into the shadow that the material describes

        bool operator==(const State&) const = default;
    };

    struct Batch {
        State state;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;

        bool operator==(const Batch&) const = default;
    };

    /// What one camera draws, or the overlay.
    struct Pass {
        Mat4 worldToClip{1};
        const RenderTexture* target = nullptr;  ///< the screen when there is none
        std::optional<Color> clear;
        bool overlay = false;
        std::size_t firstBatch = 0;
        std::size_t batchCount = 0;

        bool operator==(const Pass&) const = default;
    };

    bool operator==(const DrawList& other) const;

    void Clear();
    void BeginPass(Pass pass);
    /// Adds indexed triangles to the current pass, and returns their vertices for the caller to fill in.
    std::span<Vertex> Add(const State& state, std::size_t vertexCount, std::span<const std::uint32_t> indices);

    std::span<const Vertex> Vertices() const { return {_vertices.data(), _vertexCount}; }
    std::span<const std::uint32_t> Indices() const { return {_indices.data(), _indexCount}; }
    std::span<const Batch> Batches() const { return _batches; }
    std::span<const Pass> Passes() const { return _passes; }
    int DrawCalls() const { return static_cast<int>(_batches.size()); }

private:
    // These two only grow, so that a frame does not pay for initialising what it overwrites.
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::size_t _vertexCount = 0;
    std::size_t _indexCount = 0;
    std::vector<Batch> _batches;
    std::vector<Pass> _passes;
};

}  // namespace engine
