// Qor::SpriteAtlasLoader: answers the host's sprite-atlas requests (a packed sprite loaded while
// its atlas is not) by loading the atlas the manifest names for the tag through the resource
// system, handing it over and giving the load's reference back at once: the host keeps the atlas
// it was given, and the atlas's handle is left to the asset manager's sweep. Main thread.
#pragma once

#include <string>

#include "host/render/SpriteAtlasManager.h"

namespace Qor {

class SpriteAtlasLoader {
public:
    // Installs the handler once however often it is called (the asset manager's start-up does).
    static void Init();
    static void DeInit();
    // The atlas of the tag to the callback; no call and an error line when it does not load.
    static void OnAtlasRequested(const std::string& tag, const Host::SpriteAtlasManager::AtlasCallback& callback);
};

}  // namespace Qor
