/*
 * Owns its packed sprites and finds them by scanning the list. When a bundle loads it, it hands
 * itself to SpriteAtlasManager, which links the sprites back to it.
 */
#include "host/render/SpriteAtlas.h"

#include <algorithm>

#include "host/render/SpriteAtlasManager.h"

namespace Host {

const TypeRegistration SpriteAtlas::reflection_ = RegisterType<SpriteAtlas>("Host.SpriteAtlas")
                                                      .Base<DataAsset>()
                                                      .Module("Host")
                                                      .Field("tag", &SpriteAtlas::tag_)
                                                      .Field("packedSprites", &SpriteAtlas::sprites_);

SpriteAtlas::~SpriteAtlas() = default;

// Skips empty entries; of two sprites with the same name, the earlier packed one is returned.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    for (const auto& s : sprites_)
        if (s && s->name() == name) return s;
    return nullptr;
}

void SpriteAtlas::OnLoadedFromBundle() {
    SpriteAtlasManager::Register(std::static_pointer_cast<SpriteAtlas>(shared_from_this()));
}

// Compares addresses, not names. Null is refused first because it would match an empty entry.
bool SpriteAtlas::CanBindTo(const Sprite* sprite) const {
    return sprite &&
           std::any_of(sprites_.begin(), sprites_.end(), [sprite](const auto& s) { return s.get() == sprite; });
}

}  // namespace Host
