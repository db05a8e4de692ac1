/*
 * Collects a mesh as two lists, vertices and the indices that refer to them by position, and
 * trades both with a UIMesh at the end.
 */
#include "host/ui/VertexHelper.h"

namespace Host {

void VertexHelper::Clear() {
    // clear() keeps the capacity, so the next build can reuse the room.
    vertices_.clear();
    indices_.clear();
}

void VertexHelper::Reserve(std::size_t vertices, std::size_t indices) {
    // reserve() takes a total, not an addition, hence the current size.
    vertices_.reserve(vertices_.size() + vertices);
    indices_.reserve(indices_.size() + indices);
}

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector4 uv0) {
    UIVertex v;
    v.position = position;
    v.color = color;
    v.uv0 = uv0;
    vertices_.push_back(v);
}

bool VertexHelper::AddTriangle(int idx0, int idx1, int idx2) {
    const int n = currentVertCount();
    // All three are checked before the insert: with 5 vertices, 0-1-5 is refused whole.
    for (int i : {idx0, idx1, idx2})
        if (i < 0 || i >= n) return false;
    indices_.insert(indices_.end(), {idx0, idx1, idx2});
    return true;
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& verts) {
    const int start = currentVertCount();
    vertices_.insert(vertices_.end(), verts.begin(), verts.end());
    // With one vertex already held, `start` is 1 and the indices are 1, 2, 3, 3, 4, 1.
    indices_.insert(indices_.end(), {start, start + 1, start + 2, start + 2, start + 3, start});
}

bool VertexHelper::PopulateUIVertex(UIVertex& out, int i) const {
    if (i < 0 || i >= currentVertCount()) return false;
    out = vertices_[static_cast<std::size_t>(i)];
    return true;
}

bool VertexHelper::SetUIVertex(const UIVertex& v, int i) {
    if (i < 0 || i >= currentVertCount()) return false;
    vertices_[static_cast<std::size_t>(i)] = v;
    return true;
}

void VertexHelper::Swap(UIMesh& mesh) {
    vertices_.swap(mesh.vertices);
    indices_.swap(mesh.indices);
}

}  // namespace Host
