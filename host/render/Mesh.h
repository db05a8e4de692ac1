// Host::Mesh: triangle geometry (positions, normals, texture coordinates, and index lists, one per
// submesh) that mesh renderers draw through their mesh filter. Built in code, one of the built-in
// primitives, or a mesh asset {"asset": "Host.Mesh", "fields": {"file": "Meshes/Crate.glb"}}
// whose glTF file sits under Resources/; a file that cannot be read leaves a stand-in cube that
// draws magenta. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/assets/DataAsset.h"
#include "host/base/EnumNames.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/BoneWeight.h"
#include "host/render/Bounds.h"

namespace Host {

// The engine's numbering of its primitives.
enum class PrimitiveType { Sphere = 0, Cube = 3, Plane = 4 };
HOST_ENUM_NAMES(PrimitiveType, Sphere, Cube, Plane);

class Mesh : public DataAsset {
public:
    Mesh() = default;
    ~Mesh() override;

    // A new mesh of the primitive: a unit cube and a sphere of diameter 1 about the origin, a
    // 10 x 10 plane facing up.
    static std::shared_ptr<Mesh> Create(PrimitiveType type);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    // Setting the positions clears what no longer matches them (normals, uvs and indices of
    // another length); the bounds follow the positions.
    void SetVertices(std::vector<Vector3> positions);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uv);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    // Triangles as index triples; indices past the vertices are refused (an error line).
    const std::vector<std::uint32_t>& GetIndices(int subMesh) const;
    void SetIndices(std::vector<std::uint32_t> indices, int subMesh = 0);
    // The triangles of every submesh.
    std::size_t indexCount() const;

    // For skinning: one entry a vertex (setting the positions drops a list of another length),
    // and one bind pose a bone.
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    void SetBoneWeights(std::vector<BoneWeight> weights);
    const std::vector<BindPose>& bindposes() const { return bindposes_; }
    void SetBindposes(std::vector<BindPose> poses);
    // The bones' names, in bind-pose order, as a mesh file gives them (a skinned renderer with a
    // root bone and no bones of its own finds them by these names below it).
    const std::vector<std::string>& boneNames() const { return boneNames_; }
    void SetBoneNames(std::vector<std::string> names) { boneNames_ = std::move(names); }

    // Normals from the triangles (each vertex the mean of its faces').
    void RecalculateNormals();
    Bounds bounds() const { return bounds_; }

    // True for the stand-in of a mesh file that could not be read.
    bool isStandIn() const { return standIn_; }
    // Counts the changes of the geometry (a renderer on a GPU uploads it again).
    std::uint64_t version() const { return version_; }

    // Reads the glTF 2.0 bytes of `file` (its name in the error) into this mesh; false, one
    // error line naming the file and the reason, and the stand-in cube when they are not a mesh.
    bool ReadGltf(const std::string& bytes, const std::string& file);

private:
    HOST_REFLECTED;
    void LoadFile();
    void BecomeStandIn();
    void Changed() { ++version_; }
    // Takes `values` (one a vertex, or none) into `field`; another count is refused with an error
    // naming `what`.
    template <typename T>
    void SetPerVertex(std::vector<T>& field, std::vector<T> values, const char* what);

    std::string file_;
    std::string primitive_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<std::uint32_t>> subMeshes_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<BindPose> bindposes_;
    std::vector<std::string> boneNames_;
    Bounds bounds_;
    bool standIn_ = false;
    std::uint64_t version_ = 1;
};

// The mesh a mesh renderer on the same object draws; its bounds are the renderer's local bounds.
class MeshFilter : public Component {
public:
    ~MeshFilter() override;
    // None once destroyed.
    std::shared_ptr<Mesh> sharedMesh() const;
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    HOST_REFLECTED;
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace Host
