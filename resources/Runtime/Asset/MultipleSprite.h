// Qor::ResourceManagement::MultipleSprite: a sprite sheet, one texture and its sprites by name,
// made at run time from a bundle asset loaded with all its sub-assets. Of those sub-assets only
// sprites and the first texture count; anything else is passed over. Main thread.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "host/assets/DataAsset.h"
#include "host/render/Sprite.h"
#include "host/render/Texture.h"
#include "resources/Runtime/Bundle/NameMap.h"

namespace Qor::ResourceManagement {

class MultipleSprite : public Host::DataAsset {
public:
    // None for no list; otherwise a new sheet filled by Init.
    static std::shared_ptr<MultipleSprite> Create(const std::vector<std::shared_ptr<Host::Asset>>* objects);
    // The sprites by name (the first of a name wins) and the first texture.
    void Init(const std::vector<std::shared_ptr<Host::Asset>>& objects);

    const std::shared_ptr<Host::Texture>& texture() const { return texture_; }
    const NameMap<std::shared_ptr<Host::Sprite>>& spriteList() const { return spriteList_; }

    // The sprite of that name, or none.
    std::shared_ptr<Host::Sprite> GetSprite(std::string_view name) const;
    // Empties `sprites`, then adds every sprite in the order they were added. No list throws
    // std::invalid_argument naming "sprites".
    void GetAllSprites(std::vector<std::shared_ptr<Host::Sprite>>* sprites) const;
    std::vector<std::shared_ptr<Host::Sprite>> GetAllSprites() const;

private:
    std::shared_ptr<Host::Texture> texture_;
    NameMap<std::shared_ptr<Host::Sprite>> spriteList_;
};

}  // namespace Qor::ResourceManagement
