#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Color32.h"

namespace engine {

/// A corner of a graphic's mesh, in its node's space.
struct Vertex {
    Vec3 position;
    Color32 color;
    Vec2 uv;
    /// Part of a shadow: an outlined text draws such a glyph whole, outline included, in this one colour.
    bool silhouette = false;
};

/// The mesh of a graphic. A quad is four vertices: top-left, top-right, bottom-right, bottom-left. In the triangle
/// stream it is six: top-left, top-right, bottom-right, bottom-right, bottom-left, top-left.
class VertexList {
public:
    void Clear();
    int Count() const { return static_cast<int>(_vertices.size()); }
    /// Throws for an index out of range.
    Vertex& operator[](int index) { return _vertices.at(index); }
    const Vertex& operator[](int index) const { return _vertices.at(index); }
    std::span<Vertex> Vertices() { return _vertices; }
    std::span<const Vertex> Vertices() const { return _vertices; }
    std::span<const std::uint32_t> Indices() const { return _indices; }

    void AddVertex(const Vertex& vertex) { _vertices.push_back(vertex); }
    void AddVertex(Vec2 position, Color32 color, Vec2 uv = {}) { AddVertex({Vec3(position, 0), color, uv}); }
    void AddTriangle(int a, int b, int c);
    void AddQuad(const std::array<Vertex, 4>& corners);
    void AddQuad(const Rect& rect, Color32 color, const Rect& uv = {0, 0, 1, 1});

    /// Replaces the contents of `stream` by three vertices for each triangle.
    void GetStream(std::vector<Vertex>& stream) const;
    /// Replaces the mesh by the triangles of `stream`.
    void SetStream(std::span<const Vertex> stream);

    /// Drops the triangles that name a vertex which does not exist.
    void DropBrokenTriangles();
    Rect Bounds() const;

private:
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

}  // namespace engine
