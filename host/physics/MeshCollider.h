// Host::MeshCollider: a static surface of triangles (ground, walls, scenery), placed, turned and
// scaled with its object. It takes part in the solver's contacts, in the queries and in trigger
// pairs (met where a volume touches one of its triangles; two meshes never meet); on a body it is
// left out, as only scenery may be a mesh. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "host/physics/Collider.h"
#include "host/physics/Solver.h"

namespace Host {

class MeshCollider : public Collider {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Three indices into the vertices per triangle.
    const std::vector<int>& triangles() const { return triangles_; }
    // A triangle naming a vertex that is not there, and a count of indices that is not a multiple
    // of three, are warned about and the mesh left empty.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    bool IsMesh() const override { return true; }
    // The triangles as the solver holds them; null for an empty mesh.
    std::shared_ptr<const Solver::MeshData> Data() const;

protected:
    WorldShape Place(const Transform&) const override { return {}; }
    bool HasPositiveSize() const override { return !triangles_.empty(); }

private:
    HOST_REFLECTED;
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    mutable std::shared_ptr<const Solver::MeshData> data_;
    mutable bool checked_ = false;
};

}  // namespace Host
