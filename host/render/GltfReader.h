// Host::GltfReader: the triangles of a glTF 2.0 file (text .gltf or binary .glb), every mesh
// primitive the default scene's nodes place becoming one submesh, turned into the engine's
// left-handed space; a skinned one keeps its own space, with its bones' weights, bind poses and
// names (one skin a file). Bounded: sizes over the caps are refused. Buffers must be inside the
// file (a data URI or the binary chunk); images are left to the materials. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/render/BoneWeight.h"

namespace Host {

struct GltfMesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;  // empty when the file has none for some primitive
    std::vector<Vector2> uv;       // empty when the file has none for some primitive
    std::vector<std::vector<std::uint32_t>> subMeshes;
    // With a skin: one entry a vertex (all-zero weights for vertices of unskinned primitives),
    // and one bind pose and name a bone. Empty without one.
    std::vector<BoneWeight> boneWeights;
    std::vector<BindPose> bindposes;
    std::vector<std::string> boneNames;
};

class GltfReader {
public:
    static constexpr std::size_t kMaxBytes = 32u << 20;
    static constexpr std::size_t kMaxVertices = 1u << 20;
    static constexpr std::size_t kMaxIndices = 3u << 20;
    static constexpr int kMaxSubMeshes = 256;
    static constexpr std::size_t kMaxBones = 256;

    // The mesh in `bytes`; false and the reason in `error` (no file name: the caller adds it).
    static bool Read(std::string_view bytes, GltfMesh& out, std::string& error);
};

}  // namespace Host
