// Qor::ResourceManagement::HookSpriteTextures: holds the textures of the sprites of every UI image
// on its object and below it (inactive ones too), taken when it is made, so those textures stay
// loaded for as long as it lives. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "host/object/Component.h"
#include "host/render/Texture.h"

namespace Qor::ResourceManagement {

class HookSpriteTextures : public Host::Behaviour {
public:
    std::vector<std::shared_ptr<Host::Texture>> textures;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Qor::ResourceManagement
