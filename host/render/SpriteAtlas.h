// Host::SpriteAtlas: sprites packed together under a tag, found by name. Loadable as a data asset
// {"asset": "Host.SpriteAtlas", "fields": {"tag": "UI", "packedSprites": [{"asset": ...}, ...]}};
// in a bundle a sprite cut from a sheet is named {"asset": "<sheet>", "sub": "<sprite>"}. A packed
// sprite that names the tag ("atlasTag") binds to the atlas once both are loaded.
// Main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/reflect/TypeRegistration.h"
#include "host/render/Sprite.h"

namespace Host {

class SpriteAtlas : public DataAsset {
public:
    ~SpriteAtlas() override;

    const std::string& tag() const { return tag_; }
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    // The packed sprite of that name, or none.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    // Every packed sprite, in packing order.
    const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return sprites_; }
    // True when `sprite` is one of the atlas's own.
    bool CanBindTo(const Sprite* sprite) const;

    // Registers with SpriteAtlasManager, binding the packed sprites of its tag.
    void OnLoadedFromBundle() override;

private:
    HOST_REFLECTED;
    std::string tag_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace Host
