/*
 * Keeps a triangle mesh and builds the solver's form of it on first demand. SetMesh discards the
 * built data; the next call to Data validates the arrays and builds again, and later calls share
 * that result.
 */
#include "host/physics/MeshCollider.h"

#include <cmath>
#include <string>

#include "host/base/Log.h"

namespace Host {

const TypeRegistration MeshCollider::reflection_ =
    RegisterType<MeshCollider>("Host.MeshCollider")
        .Base<Collider>()
        .Module("Host")
        .Field("vertices", &MeshCollider::vertices_, Visibility::Private)
        .Field("triangles", &MeshCollider::triangles_, Visibility::Private);

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    // Only this reference is dropped; a holder of the earlier data keeps it alive through its own
    // shared_ptr.
    data_.reset();
    checked_ = false;
    SizeChanged();
}

std::shared_ptr<const Solver::MeshData> MeshCollider::Data() const {
    if (checked_ || triangles_.empty()) return data_;
    // Set before the checks, so that a bad mesh is warned about once and later calls return null
    // without scanning it again.
    checked_ = true;
    const auto bad = [&](const std::string& why) {
        Log::Warning("[Host.MeshCollider] " + name() + ": " + why + "; it is treated as empty");
        return nullptr;
    };
    if (triangles_.size() % 3 != 0) return bad("its index count is not a multiple of three");
    for (int i : triangles_)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices_.size()) return bad("a triangle names a missing vertex");
    for (const Vector3& v : vertices_)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return bad("a vertex is not finite");
    data_ = Solver::BuildMesh(vertices_, triangles_);
    return data_;
}

}  // namespace Host
