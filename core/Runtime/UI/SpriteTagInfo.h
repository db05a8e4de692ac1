// Qor::UI::SpriteTagInfo and Qor::UI::HrefInfo: the inline sprites and the links of a rich text's
// output, pooled and reused. Indices are 4 x a UTF-16 index of the output (a quad's first vertex).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/base/Rect.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"

namespace Qor::UI {

struct SpriteTagInfo {
    // 4 x the index of the quad tag's "<" in the output.
    int index = 0;
    // Pack id and sprite name.
    int id = 0;
    std::string tag;
    // (Size x Width, Size).
    Host::Vector2 size;
    // The quad's corners in world space, in the mesh's vertex order (filled by the mesh step).
    std::array<Host::Vector3, 4> positions{};
    // The texture coordinates of the group's first frame.
    std::vector<Host::Vector2> uvs = std::vector<Host::Vector2>(4);
    // World offsets added to every corner.
    float xOffset = 0.0f;
    float yOffset = 0.0f;
};

struct HrefInfo {
    // The link id (the markup's number without its sign).
    int id = 0;
    // 4 x the index of the link text's first character, and of the character after it.
    int startIndex = 0;
    int endIndex = 0;
    // The link text, also what a click reports.
    std::string name;
    // One hit box per laid-out line, in the text's local space.
    std::vector<Host::Rect> boxes;
};

}  // namespace Qor::UI
