// Host::GltfReader: the triangles of a glTF 2.0 file (text .gltf or binary .glb), every mesh
// primitive the default scene's nodes place becoming one submesh, turned into the engine's
// left-handed space. Bounded: sizes over the caps are refused. Buffers must be inside the file
// (a data URI or the binary chunk); images are left to the materials. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Vector2.h"
#include "host/base/Vector3.h"

namespace Host {

struct GltfMesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;  // empty when the file has none for some primitive
    std::vector<Vector2> uv;       // empty when the file has none for some primitive
    std::vector<std::vector<std::uint32_t>> subMeshes;
};

class GltfReader {
public:
    static constexpr std::size_t kMaxBytes = 32u << 20;
    static constexpr std::size_t kMaxVertices = 1u << 20;
    static constexpr std::size_t kMaxIndices = 3u << 20;
    static constexpr int kMaxSubMeshes = 256;

    // The mesh in `bytes`; false and the reason in `error` (no file name: the caller adds it).
    static bool Read(std::string_view bytes, GltfMesh& out, std::string& error);
};

}  // namespace Host
