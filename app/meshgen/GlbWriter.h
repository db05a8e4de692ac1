// meshgen's GlbWriter: a Shape as a binary glTF 2.0 file (one mesh, one primitive per submesh,
// positions, normals and 32-bit indices in the file's own chunk), in glTF's right-handed axes.
// Single-threaded tool code.
#pragma once

#include <string>

#include "app/meshgen/Shape.h"

namespace MeshGen {

// The .glb bytes of `shape`; the same shape gives the same bytes.
std::string WriteGlb(const Shape& shape, const std::string& name);

}  // namespace MeshGen
