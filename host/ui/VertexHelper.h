// Host::UIVertex and Host::VertexHelper: the vertices of a UI graphic's mesh and the builder a
// graphic fills when its canvas asks for a new mesh (and that mesh effects then change). Quads
// are two triangles, 0-1-2 and 2-3-0 of the four vertices given. Main thread.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "host/base/Color.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/base/Vector4.h"

namespace Host {

struct UIVertex {
    Vector3 position;
    Vector3 normal{0, 0, -1};
    Vector4 tangent{1, 0, 0, -1};
    Color32 color{255, 255, 255, 255};
    Vector4 uv0, uv1, uv2, uv3;

    // A white vertex at the origin facing the viewer.
    static UIVertex simpleVert() { return {}; }
};

// A UI graphic's built mesh: what the canvas would draw.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
};

class VertexHelper {
public:
    void Clear();
    // Room for `vertices` and `indices` more, so that adding them moves nothing.
    void Reserve(std::size_t vertices, std::size_t indices);
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    void AddVert(Vector3 position, Color32 color, Vector4 uv0);
    // Indices of vertices already added; refused (false, nothing added) when one is out of range.
    bool AddTriangle(int idx0, int idx1, int idx2);
    // Adds the four vertices as two triangles, 0-1-2 and 2-3-0.
    void AddUIVertexQuad(const std::array<UIVertex, 4>& verts);

    // False (and `out` untouched) for an index out of range.
    bool PopulateUIVertex(UIVertex& out, int i) const;
    bool SetUIVertex(const UIVertex& v, int i);

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

    // Trades contents with `mesh`, buffers and all (nothing is copied): a graphic fills its
    // mesh's own buffers this way, their room kept from one build to the next.
    void Swap(UIMesh& mesh);

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

// A component beside a graphic that changes its mesh after the graphic has filled it (outlines,
// shadows, gradients). Called in component order on every rebuild.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

}  // namespace Host
