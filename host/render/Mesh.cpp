#include "host/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "host/assets/ContentFile.h"
#include "host/base/Log.h"
#include "host/base/Mathf.h"
#include "host/render/GltfReader.h"

namespace Host {

const TypeRegistration Mesh::reflection_ = RegisterType<Mesh>("Host.Mesh")
                                               .Base<DataAsset>()
                                               .Module("Host")
                                               .Field("file", &Mesh::file_)
                                               .Field("primitive", &Mesh::primitive_)
                                               .AfterLoad(&Mesh::LoadFile);

const TypeRegistration MeshFilter::reflection_ =
    RegisterType<MeshFilter>("Host.MeshFilter").Base<Component>().Module("Host").Field("mesh", &MeshFilter::mesh_);

Mesh::~Mesh() = default;
MeshFilter::~MeshFilter() = default;

// The handle can still hold a mesh that is no longer alive, so that case reads as none.
std::shared_ptr<Mesh> MeshFilter::sharedMesh() const {
    return IsAlive(mesh_.get()) ? mesh_ : nullptr;
}

namespace {

// GetIndices() returns a reference, so a submesh that does not exist needs a lasting empty list to
// refer to.
const std::vector<std::uint32_t> kNoIndices;

// Builds triangles facing their given normal: the engine's front faces turn clockwise as seen
// from the side they face, that is, (b - a) x (c - a) points out of them.
struct Builder {
    // The three vertex arrays grow together in Vertex(), so one index addresses all of them.
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(Vector3 p, Vector3 n, Vector2 t) {
        positions.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward) {
        const Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        // For a = (0,0,0), b = (1,0,0), c = (0,0,1) the cross product is (0,-1,0). If outward is
        // up, the dot product is -1 and b and c trade places, which turns the face upwards.
        // Callers can thus list corners in either order.
        if (Vector3::Dot(face, outward) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // The quad centre +- u +- v, facing n.
    void Quad(Vector3 centre, Vector3 u, Vector3 v, Vector3 n) {
        // u and v are half extents. Each quad gets four vertices of its own, so neighbouring faces
        // keep separate normals and texture coordinates.
        const std::uint32_t a = Vertex(centre - u - v, n, {0, 0});
        const std::uint32_t b = Vertex(centre + u - v, n, {1, 0});
        const std::uint32_t c = Vertex(centre + u + v, n, {1, 1});
        const std::uint32_t d = Vertex(centre - u + v, n, {0, 1});
        Triangle(a, b, c, n);
        Triangle(a, c, d, n);
    }
};

Builder Cube() {
    Builder b;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int i = 0; i < 3; ++i)
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 n = axes[i] * sign;
            // The modulo picks the other two axes: for forward (i = 2) they are right and up. Six
            // quads make a unit cube of 24 vertices and 36 indices.
            b.Quad(n * 0.5f, axes[(i + 1) % 3] * 0.5f, axes[(i + 2) % 3] * 0.5f, n);
        }
    return b;
}

Builder Sphere() {
    constexpr int kRings = 16, kSegments = 24;
    Builder b;
    for (int r = 0; r <= kRings; ++r) {
        const float theta = Mathf::PI * static_cast<float>(r) / kRings;
        // Runs through kSegments inclusive: the last column lies on the first but has u = 1
        // instead of 0, so the texture does not run backwards across the seam. That makes 17 x 25
        // = 425 vertices.
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
            const Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            b.Vertex(n * 0.5f, n, {static_cast<float>(s) / kSegments, 1.0f - static_cast<float>(r) / kRings});
        }
    }
    // Must match the order of the loops above: ring 1, segment 0 is vertex 25.
    auto at = [](int r, int s) { return static_cast<std::uint32_t>(r * (kSegments + 1) + s); };
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            const std::uint32_t a = at(r, s), c = at(r + 1, s), d = at(r + 1, s + 1), e = at(r, s + 1);
            // The mean normal of two opposite corners points out of the patch, which is all
            // Triangle() needs to choose the winding.
            const Vector3 out = (b.normals[a] + b.normals[d]).Normalized();
            // The pole rows' first triangles have two corners on the pole: left out.
            if (r != 0) b.Triangle(a, c, e, out);
            // Each pole drops 24 triangles, leaving 16 x 24 x 2 - 48 = 720.
            if (r != kRings - 1) b.Triangle(e, c, d, out);
        }
    return b;
}

Builder Plane() {
    Builder b;
    // Half extents of 5 give a 10 x 10 square.
    b.Quad(Vector3::zero(), Vector3(5, 0, 0), Vector3(0, 0, 5), Vector3::up());
    return b;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Create(PrimitiveType type) {
    // Any type other than Sphere and Plane becomes a cube.
    Builder b = type == PrimitiveType::Sphere ? Sphere() : type == PrimitiveType::Plane ? Plane() : Cube();
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(type == PrimitiveType::Sphere ? "Sphere" : type == PrimitiveType::Plane ? "Plane" : "Cube");
    mesh->SetVertices(std::move(b.positions));
    mesh->SetNormals(std::move(b.normals));
    mesh->SetUVs(std::move(b.uv));
    mesh->SetIndices(std::move(b.indices));
    return mesh;
}

void Mesh::SetVertices(std::vector<Vector3> positions) {
    vertices_ = std::move(positions);
    // Per-vertex data survives when the count is unchanged, so moving the vertices keeps the old
    // normals until they are set or recalculated.
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    if (boneWeights_.size() != vertices_.size()) boneWeights_.clear();
    // A submesh with an index past the end is emptied but keeps its slot, so the numbers of the
    // others hold. Going from 8 vertices to 4 empties one that uses index 5.
    for (auto& s : subMeshes_)
        if (std::any_of(s.begin(), s.end(), [&](std::uint32_t i) { return i >= vertices_.size(); })) s.clear();
    bounds_ = {};
    if (!vertices_.empty()) {
        // Starts as a point on the first vertex, so the box encloses nothing but the vertices.
        bounds_ = Bounds(vertices_.front(), Vector3::zero());
        for (const Vector3& p : vertices_) bounds_.Encapsulate(p);
    }
    Changed();
}

// An empty array is accepted and removes the data; any other size mismatch is logged and leaves
// the old values in place.
template <typename T>
void Mesh::SetPerVertex(std::vector<T>& field, std::vector<T> values, const char* what) {
    if (!values.empty() && values.size() != vertices_.size()) {
        Log::Error("Mesh " + name() + ": " + std::to_string(values.size()) + " " + what + " for " +
                   std::to_string(vertices_.size()) + " vertices");
        return;
    }
    field = std::move(values);
    Changed();
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    SetPerVertex(boneWeights_, std::move(weights), "bone weights");
}

void Mesh::SetBindposes(std::vector<BindPose> poses) {
    // Bind poses are not counted per vertex, so no size check applies.
    bindposes_ = std::move(poses);
    Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    SetPerVertex(normals_, std::move(normals), "normals");
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    SetPerVertex(uv_, std::move(uv), "uvs");
}

void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(static_cast<std::size_t>(std::max(count, 0)));
    Changed();
}

const std::vector<std::uint32_t>& Mesh::GetIndices(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return kNoIndices;
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

// Replaces one submesh's whole list. Setting submesh 3 of a mesh that has only submesh 0 also
// creates 1 and 2, both empty. A negative number is ignored without a message, and a refused list
// changes nothing.
void Mesh::SetIndices(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0) return;
    if (indices.size() % 3 != 0 ||
        std::any_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i >= vertices_.size(); })) {
        Log::Error("Mesh " + name() + ": the indices are not triangles of its " + std::to_string(vertices_.size()) +
                   " vertices");
        return;
    }
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
    Changed();
}

std::size_t Mesh::indexCount() const {
    std::size_t n = 0;
    for (const auto& s : subMeshes_) n += s.size();
    return n;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices_.size());
    for (const auto& s : subMeshes_)
        for (std::size_t t = 0; t + 2 < s.size(); t += 3) {
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // larger triangles weigh more in a shared vertex's normal. Vertices at the same place
            // with different indices are not merged, so hard edges stay hard.
            const Vector3 face =
                Vector3::Cross(vertices_[s[t + 1]] - vertices_[s[t]], vertices_[s[t + 2]] - vertices_[s[t]]);
            for (int k = 0; k < 3; ++k) sums[s[t + static_cast<std::size_t>(k)]] += face;
        }
    for (Vector3& n : sums) n = n.Normalized();
    normals_ = std::move(sums);
    Changed();
}

void Mesh::BecomeStandIn() {
    Builder b = Cube();
    // Cleared first so that the cube ends up as the only submesh.
    subMeshes_.clear();
    SetVertices(std::move(b.positions));
    SetNormals(std::move(b.normals));
    SetUVs(std::move(b.uv));
    SetIndices(std::move(b.indices));
    standIn_ = true;
}

bool Mesh::ReadGltf(const std::string& bytes, const std::string& file) {
    GltfMesh read;
    std::string error;
    if (!GltfReader::Read(bytes, read, error)) {
        Log::Error("Mesh " + file + " cannot be read: " + error);
        BecomeStandIn();
        return false;
    }
    standIn_ = false;
    // The old triangles go before the new vertices arrive, so SetVertices() does not test them
    // against the wrong mesh.
    subMeshes_.clear();
    SetVertices(std::move(read.positions));
    SetUVs(std::move(read.uv));
    // Has to precede the normals, because RecalculateNormals() sums over these triangles.
    subMeshes_ = std::move(read.subMeshes);
    if (read.normals.empty())
        RecalculateNormals();
    else
        SetNormals(std::move(read.normals));
    SetBoneWeights(std::move(read.boneWeights));
    SetBindposes(std::move(read.bindposes));
    SetBoneNames(std::move(read.boneNames));
    return true;
}

void Mesh::LoadFile() {
    // A primitive name wins over a file. With both empty the mesh is left as it is, for code to
    // fill.
    if (!primitive_.empty()) {
        const std::optional<std::int64_t> value = EnumNamesOf<PrimitiveType>()->Parse(primitive_);
        if (!value) {
            Log::Error("Mesh " + path() + ": no primitive is called \"" + primitive_ + "\"");
            BecomeStandIn();
            return;
        }
        const std::shared_ptr<Mesh> made = Create(static_cast<PrimitiveType>(*value));
        // Only the geometry is copied from the temporary mesh, so this asset keeps its own name.
        SetVertices(made->vertices_);
        SetNormals(made->normals_);
        SetUVs(made->uv_);
        subMeshes_ = made->subMeshes_;
        return;
    }
    if (file_.empty()) return;
    const std::string label = "Resources/" + file_;
    // Checked before anything is opened, because the path comes from the asset's data.
    if (!ContentFile::IsInsidePath(file_)) {
        Log::Error("Mesh " + label + " cannot be read: the path leaves the Resources folder");
        BecomeStandIn();
        return;
    }
    const std::string full = ContentFile::PackagedPath(label);
    std::optional<std::string> bytes = ContentFile::Read(full);
    if (!bytes) {
        // ContentFile names an unreadable or oversized file itself; a missing one is named here.
        Log::Error("Mesh " + label + " cannot be read: the file is missing or unreadable");
        BecomeStandIn();
        return;
    }
    ReadGltf(*bytes, label);
}

}  // namespace Host
