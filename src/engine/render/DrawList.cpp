/*
 * Gathers a frame's triangles into shared storage, split into passes and batches. `BeginPass` has
 * to come before the first `Add`, which works on the last pass and extends its last batch while
 * the state stays the same.
 */
#include "engine/render/DrawList.h"

namespace engine {
namespace {

template <class T>
std::span<T> Take(std::vector<T>& storage, std::size_t& used, std::size_t count) {
    // Growing may move the storage, so a span handed out earlier is good only until the next call.
    if (used + count > storage.size())
        storage.resize((used + count) * 3 / 2);
    used += count;
    return {storage.data() + used - count, count};
}

}  // namespace

bool DrawList::operator==(const DrawList& other) const {
    return _passes == other._passes && _batches == other._batches && std::ranges::equal(Vertices(), other.Vertices()) &&
           std::ranges::equal(Indices(), other.Indices());
}

void DrawList::Clear() {
    _vertexCount = 0;
    _indexCount = 0;
    _batches.clear();
    _passes.clear();
}

void DrawList::BeginPass(Pass pass) {
    pass.firstBatch = _batches.size();
    pass.batchCount = 0;
    _passes.push_back(pass);
}

std::span<DrawList::Vertex> DrawList::Add(const State& state, std::size_t vertexCount,
                                          std::span<const std::uint32_t> indices) {
    Pass& pass = _passes.back();
    // A new pass starts its own batch, even when the state equals that of the batch before.
    if (pass.batchCount == 0 || _batches.back().state != state) {
        _batches.push_back({state, _indexCount});
        ++pass.batchCount;
    }
    _batches.back().indexCount += indices.size();
    // Indices count from this call's own vertices: with 4 already present, 0, 1, 2 become 4, 5, 6.
    // This has to run before the vertices are taken, which moves `_vertexCount`.
    std::ranges::transform(indices, Take(_indices, _indexCount, indices.size()).begin(),
                           [first = static_cast<std::uint32_t>(_vertexCount)](auto index) { return first + index; });
    return Take(_vertices, _vertexCount, vertexCount);
}

}  // namespace engine
