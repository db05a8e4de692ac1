// Host::Testing::TestGltf: small glTF 2.0 files written by the tests themselves (text with the
// buffer as a data URI, or binary), in glTF's own right-handed axes as given.
#pragma once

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

    // One triangle in the z = 0 plane facing +z (glTF's front, counter-clockwise seen from +z).
    static TestGltf Triangle();
    std::string Text() const;
    std::string Binary() const;
};

}  // namespace Host::Testing
