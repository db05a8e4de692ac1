/*
 * Loads assets from the packaged resources, at once or by a request with a completion. Both forms
 * narrow the search by kind and then test the exact type.
 */
#include "game/Script/Game/Loader/ResourcesFolderLoader.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Loader/LoaderPatchNumbers.h"

std::shared_ptr<Host::Asset> ResourcesFolderLoader::Load(std::string_view path, const AssetType& type) {
    BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::ResourcesFolderLoader_Load, std::shared_ptr<Host::Asset>, path);
    std::shared_ptr<Host::Asset> asset = Host::Resources::Load(path, type.kind);
    // The kind alone may let another type through, so a mismatch becomes none.
    return type.Holds(asset.get()) ? asset : nullptr;
}

void ResourcesFolderLoader::LoadAsync(std::string_view path, const AssetType& type, Callback callback) {
    BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::ResourcesFolderLoader_LoadAsync, path);
    std::shared_ptr<Host::ResourceRequest> request = Host::Resources::LoadAsync(path, type.kind);
    // Without a request the callback gets none at once.
    if (!request) {
        if (callback) callback(nullptr);
        return;
    }
    Host::ResourceRequest* raw = request.get();
    // The completion holds the request until it has run.
    raw->OnCompleted([raw, type, callback = std::move(callback), keep = request]() mutable {
        std::shared_ptr<Host::Asset> asset = raw->asset();
        if (callback) callback(type.Holds(asset.get()) ? asset : nullptr);
        // Ends the cycle of request and completion holding each other; it comes last because `raw`
        // may dangle afterwards.
        keep.reset();
    });
}
