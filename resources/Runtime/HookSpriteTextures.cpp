/*
 * Collects the sprites' textures once, in Awake, skipping images without a sprite; a sprite
 * assigned afterwards is not picked up.
 */
#include "resources/Runtime/HookSpriteTextures.h"

#include "host/object/GameObject.h"
#include "host/ui/Image.h"

namespace Qor::ResourceManagement {

void HookSpriteTextures::Awake() {
    for (const Host::Image* image : GetComponentsInChildren<Host::Image>(true))
        if (const auto& sprite = image->sprite()) textures.push_back(sprite->texture());
}

void HookSpriteTextures::OnDestroy() { textures.clear(); }

}  // namespace Qor::ResourceManagement
