#include "resources/Runtime/SpriteAtlasLoader.h"

#include "host/base/Log.h"
#include "host/render/SpriteAtlas.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor {

namespace {
// The key the handler is installed under.
constexpr char kHandler = 0;
}  // namespace

void SpriteAtlasLoader::Init() {
    auto& requested = Host::SpriteAtlasManager::atlasRequested();
    requested.RemoveAll(&kHandler);
    requested.Add(&kHandler, &SpriteAtlasLoader::OnAtlasRequested);
}

void SpriteAtlasLoader::DeInit() {
    Host::SpriteAtlasManager::atlasRequested().RemoveAll(&kHandler);
}

void SpriteAtlasLoader::OnAtlasRequested(const std::string& tag,
                                         const Host::SpriteAtlasManager::AtlasCallback& callback) {
    const std::string atlasPath(ResourceManagement::BundleManager::GetAtlasPath(tag));
    const auto atlas = ResourceMgr::LoadResource<Host::SpriteAtlas>(atlasPath);
    if (!atlas)
        Host::Log::Error("[SpriteAtlasLoader] Failed to load atlas = " + tag + ", atlasPath = " + atlasPath);
    else if (callback)
        callback(atlas);
    // Given back whether it loaded or not: a handle kept without its asset would answer none for
    // good, even once the atlas's bundle is there.
    if (!atlasPath.empty()) ResourceManagement::AssetManager::Unload(atlasPath);
}

}  // namespace Qor
