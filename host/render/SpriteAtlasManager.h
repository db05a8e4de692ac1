// Host::SpriteAtlasManager: late binding of packed sprites to their atlas. A sprite that names the
// atlas packing it (its "atlasTag") and loads from a bundle while no atlas of that tag is loaded
// raises atlasRequested with the tag and a callback; whoever answers loads the atlas and hands it
// to the callback, which binds the sprite to it. Atlases register themselves when a bundle loads
// them. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/base/Event.h"

namespace Host {

class Sprite;
class SpriteAtlas;

class SpriteAtlasManager {
public:
    // Takes the atlas asked for (none leaves the sprite unbound).
    using AtlasCallback = std::function<void(const std::shared_ptr<SpriteAtlas>&)>;

    // (atlas tag, callback), the running host's: handlers go with it (with no host running they are
    // dropped at once). With no handler the sprite stays unbound.
    static Event<const std::string&, const AtlasCallback&>& atlasRequested();

    // A loaded atlas of `tag` that packs `sprite`, or none. Needs a running host.
    static std::shared_ptr<SpriteAtlas> FindAtlas(const std::string& tag, const Sprite& sprite);
    // Remembers a loaded atlas for later sprites of its tag, and binds the loaded sprites it packs.
    static void Register(const std::shared_ptr<SpriteAtlas>& atlas);
    // Binds the sprite to a loaded atlas of its tag, or asks for one.
    static void Request(Sprite& sprite);
};

}  // namespace Host
