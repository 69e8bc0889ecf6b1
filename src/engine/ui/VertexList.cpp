/*
 * Holds a mesh as vertices plus indices, three to a triangle, and converts it to and from a flat
 * stream of triangle corners. The methods here add or remove indices in threes, which the loops
 * over triangles rely on.
 */
#include "engine/ui/VertexList.h"

#include <numeric>

namespace engine {

void VertexList::Clear() {
    _vertices.clear();
    _indices.clear();
}

// Indices are not checked here. A negative one becomes a huge unsigned number, which
// `DropBrokenTriangles` removes.
void VertexList::AddTriangle(int a, int b, int c) {
    for (const int index : {a, b, c})
        _indices.push_back(static_cast<std::uint32_t>(index));
}

void VertexList::AddQuad(const std::array<Vertex, 4>& corners) {
    // Taken before the insertion: after 4 vertices, the new indices are 4, 5, 6, 6, 7, 4.
    const auto first = static_cast<std::uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), corners.begin(), corners.end());
    _indices.insert(_indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void VertexList::AddQuad(const Rect& rect, Color32 color, const Rect& uv) {
    const Vec2 max = rect.Max();
    const Vec2 uvMax = uv.Max();
    AddQuad({Vertex{{rect.x, max.y, 0}, color, {uv.x, uvMax.y}}, Vertex{{max.x, max.y, 0}, color, uvMax},
             Vertex{{max.x, rect.y, 0}, color, {uvMax.x, uv.y}}, Vertex{{rect.x, rect.y, 0}, color, uv.Min()}});
}

void VertexList::GetStream(std::vector<Vertex>& stream) const {
    stream.clear();
    stream.reserve(_indices.size());
    for (const std::uint32_t index : _indices)
        stream.push_back(_vertices.at(index));
}

// Shared corners are not merged again, so a quad returns with six vertices. Of 7 vertices all are
// kept, but only 6 get an index.
void VertexList::SetStream(std::span<const Vertex> stream) {
    _vertices.assign(stream.begin(), stream.end());
    _indices.resize(stream.size() - stream.size() % 3);
    std::iota(_indices.begin(), _indices.end(), 0u);
}

void VertexList::DropBrokenTriangles() {
    // Compacts in place; `kept` never passes `i`, so no unread index is overwritten.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _indices.size(); i += 3)
        if (std::max({_indices[i], _indices[i + 1], _indices[i + 2]}) < _vertices.size())
            for (std::size_t corner = i; corner < i + 3; ++corner)
                _indices[kept++] = _indices[corner];
    _indices.resize(kept);
}

Rect VertexList::Bounds() const {
    if (_vertices.empty())
        return {};
    // Starts from a real vertex, as starting from zero would stretch the box to the origin.
    // Vertices without a triangle count too.
    Vec2 min = _vertices.front().position;
    Vec2 max = min;
    for (const Vertex& vertex : _vertices) {
        min = glm::min(min, Vec2(vertex.position));
        max = glm::max(max, Vec2(vertex.position));
    }
    return Rect::Between(min, max);
}

}  // namespace engine
