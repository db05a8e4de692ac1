// Host::BoneWeight and Host::BindPose: what binds a mesh's vertices to bones for skinning, as
// meshes keep it and the glTF reader gives it. Plain values, any thread.
#pragma once

#include <array>

namespace Host {

// The bones that move a vertex: up to four indices into the skinned renderer's bones and their
// weights (summing to 1; unused slots weigh 0).
struct BoneWeight {
    std::array<int, 4> boneIndex{};
    std::array<float, 4> weight{};
};

// A bone's world-to-local placement when the mesh was bound to it, column-major 4x4.
using BindPose = std::array<float, 16>;

}  // namespace Host
