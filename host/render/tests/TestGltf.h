// Host::Testing::TestGltf: small glTF 2.0 files written by the tests themselves (text with the
// buffer as a data URI, or binary), in glTF's own right-handed axes as given.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/base/Vector2.h"
#include "host/base/Vector3.h"

namespace Host::Testing {

struct TestGltf {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> indices;
    // The node's translation.
    Vector3 offset;
    // A skin when there are joint names: each vertex's joints and weights, and each joint's
    // inverse bind matrix (column-major; identity when none are given). The joints are nodes of
    // their own after the mesh's.
    std::vector<std::array<std::uint16_t, 4>> joints;
    std::vector<std::array<float, 4>> weights;
    std::vector<std::array<float, 16>> inverseBinds;
    std::vector<std::string> jointNames;

    // One triangle in the z = 0 plane facing +z (glTF's front, counter-clockwise seen from +z).
    static TestGltf Triangle();
    std::string Text() const;
    std::string Binary() const;
};

}  // namespace Host::Testing
