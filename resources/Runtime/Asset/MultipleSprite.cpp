/*
 * Sorts a mixed list of loaded objects into a name lookup of sprites and one texture. Create makes
 * the sheet and Init fills it; the getters then hand out shared pointers, so a sprite can outlive
 * its sheet.
 */
#include "resources/Runtime/Asset/MultipleSprite.h"

#include <stdexcept>

namespace Qor::ResourceManagement {

std::shared_ptr<MultipleSprite> MultipleSprite::Create(const std::vector<std::shared_ptr<Host::Asset>>* objects) {
    // A null list gives no sheet, while an empty list gives an empty sheet.
    if (!objects) return nullptr;
    auto sheet = std::make_shared<MultipleSprite>();
    sheet->Init(*objects);
    return sheet;
}

void MultipleSprite::Init(const std::vector<std::shared_ptr<Host::Asset>>& objects) {
    // Starting from a new map drops the sprites of an earlier Init.
    spriteList_ = NameMap<std::shared_ptr<Host::Sprite>>();
    for (const auto& object : objects) {
        if (auto sprite = std::dynamic_pointer_cast<Host::Sprite>(object)) {
            const std::string name = sprite->name();
            // Sprites named a, b, a give two entries; the second a is dropped.
            if (!spriteList_.Contains(name)) spriteList_.Add(name, std::move(sprite));
        } else if (auto texture = std::dynamic_pointer_cast<Host::Texture>(object); texture && !texture_) {
            texture_ = std::move(texture);
        }
    }
}

std::shared_ptr<Host::Sprite> MultipleSprite::GetSprite(std::string_view name) const {
    const auto* sprite = spriteList_.Find(name);
    return sprite ? *sprite : nullptr;
}

void MultipleSprite::GetAllSprites(std::vector<std::shared_ptr<Host::Sprite>>* sprites) const {
    if (!sprites) throw std::invalid_argument("Value cannot be null. (Parameter 'sprites')");
    sprites->clear();
    for (const auto& [name, sprite] : spriteList_) sprites->push_back(sprite);
}

std::vector<std::shared_ptr<Host::Sprite>> MultipleSprite::GetAllSprites() const {
    std::vector<std::shared_ptr<Host::Sprite>> sprites;
    GetAllSprites(&sprites);
    return sprites;
}

}  // namespace Qor::ResourceManagement
