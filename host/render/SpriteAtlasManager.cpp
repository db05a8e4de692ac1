/*
 * Binds sprites to atlases whichever loads first. Register remembers an atlas and binds the
 * sprites it packs; Request serves a sprite from the remembered atlases, or else raises the event,
 * whose answer comes back through Register. The list holds weak pointers, so it keeps no atlas
 * alive.
 */
#include "host/render/SpriteAtlasManager.h"

#include <algorithm>
#include <vector>

#include "host/loop/EngineLocal.h"
#include "host/render/Sprite.h"
#include "host/render/SpriteAtlas.h"

namespace Host {

namespace {
// The atlases loaded on the running host.
struct Atlases {
    explicit Atlases(EngineContext&) {}
    std::vector<std::weak_ptr<SpriteAtlas>> loaded;
    Event<const std::string&, const SpriteAtlasManager::AtlasCallback&> requested;
};
EngineLocal<Atlases> g_atlases;
}  // namespace

Event<const std::string&, const SpriteAtlasManager::AtlasCallback&>& SpriteAtlasManager::atlasRequested() {
    if (Atlases* atlases = g_atlases.Get()) return atlases->requested;
    // One event shared by all calls without a host, emptied each time so that no handler stays
    // behind.
    static Event<const std::string&, const AtlasCallback&> none;
    none.Clear();
    return none;
}

std::shared_ptr<SpriteAtlas> SpriteAtlasManager::FindAtlas(const std::string& tag, const Sprite& sprite) {
    Atlases* atlases = g_atlases.Peek();
    if (!atlases) return nullptr;
    // The loop below uses lock() without a null test and depends on expired entries being removed
    // here.
    std::erase_if(atlases->loaded, [](const auto& weak) {
        const auto atlas = weak.lock();
        return !atlas || atlas->IsDestroyed();
    });
    for (const auto& weak : atlases->loaded)
        if (auto atlas = weak.lock(); atlas->tag() == tag && atlas->CanBindTo(&sprite)) return atlas;
    return nullptr;
}

void SpriteAtlasManager::Register(const std::shared_ptr<SpriteAtlas>& atlas) {
    Atlases* atlases = g_atlases.Get();
    if (!atlases || !atlas || atlas->IsDestroyed()) return;
    const bool known = std::any_of(atlases->loaded.begin(), atlases->loaded.end(),
                                   [&](const auto& weak) { return weak.lock() == atlas; });
    if (!known) atlases->loaded.push_back(atlas);
    // Being packed is not enough: a sprite that names another tag is left as it was.
    for (const auto& sprite : atlas->GetSprites())
        if (sprite && sprite->atlasTag() == atlas->tag()) sprite->atlas_ = atlas;
}

void SpriteAtlasManager::Request(Sprite& sprite) {
    if (sprite.atlasTag().empty() || sprite.atlas()) return;
    if (auto atlas = FindAtlas(sprite.atlasTag(), sprite)) {
        sprite.atlas_ = atlas;
        return;
    }
    // The callback captures nothing, so a handler may keep it and answer after the sprite is gone.
    // The sprite gets bound only if the atlas given lists it and carries its tag.
    atlasRequested().Raise(sprite.atlasTag(), [](const std::shared_ptr<SpriteAtlas>& atlas) {
        if (atlas && !atlas->IsDestroyed()) Register(atlas);
    });
}

}  // namespace Host
