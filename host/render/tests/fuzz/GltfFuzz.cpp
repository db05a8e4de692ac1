// glTF bytes as a mesh file brings them: read into triangles, or refused with a reason. An accepted
// mesh keeps within the caps, its indices point at its vertices, and its normals and uvs, when
// kept, match its vertices in count.
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/render/GltfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Host::GltfMesh mesh;
    std::string error;
    if (!Host::GltfReader::Read(bytes, mesh, error)) {
        if (error.empty() || !mesh.positions.empty() || !mesh.subMeshes.empty()) std::abort();
        return 0;
    }
    const std::size_t n = mesh.positions.size();
    if (n == 0 || n > Host::GltfReader::kMaxVertices || mesh.subMeshes.empty()) std::abort();
    if (!mesh.normals.empty() && mesh.normals.size() != n) std::abort();
    if (!mesh.uv.empty() && mesh.uv.size() != n) std::abort();
    std::size_t indices = 0;
    for (const auto& s : mesh.subMeshes) {
        if (s.size() % 3 != 0) std::abort();
        indices += s.size();
        for (std::uint32_t i : s)
            if (i >= n) std::abort();
    }
    if (indices > Host::GltfReader::kMaxIndices) std::abort();
    return 0;
}
