// Qor::UI::SpriteInfor and Qor::UI::SpriteInforGroup: the named sprites of a sprite pack and their
// frames (only the first is drawn), as the pack stores them and the pack registry keeps them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Rect.h"
#include "host/base/Vector2.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Sprite.h"

namespace Qor::UI {

// One frame of a sprite group.
struct SpriteInfor {
    int Id = 0;
    std::string Name;
    Host::Vector2 Pivot;
    Host::Rect Rect;
    std::shared_ptr<Host::Sprite> Sprite;
    std::string Tag;
    // Texture coordinates, one per quad corner in the text mesh's vertex order (4 expected).
    std::vector<Host::Vector2> Uv;
    HOST_REFLECTED;
};

// A named sprite of a pack.
struct SpriteInforGroup {
    // The name the markup uses (for emoji, the upper-case hexadecimal code points joined by "_").
    std::string Tag;
    std::vector<SpriteInfor> ListSpriteInfor;
    // Width as a multiple of the height, and the height in text units.
    float Width = 1.0f;
    float Size = 24.0f;
    // Offsets in units of Width times the text's scale factor.
    int YOffset = 0;
    int XOffset = 0;

    // Some frame is named `name` (ordinal comparison).
    bool ContainsSprite(std::string_view name) const;
    HOST_REFLECTED;
};

}  // namespace Qor::UI
