// The template bodies of Qor::ResourceMgr's typed loads (declared in ResourceMgr.h, which
// includes this file at its end). Main thread.
#pragma once

#include "host/scene/Instantiate.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor {

// Gives null for an asset that is missing or no longer alive. A GameObject request instantiates
// the template, so each call makes a new instance, while the other types share the loaded asset.
template <typename T>
ResourceMgr::LoadResult<T> ResourceMgr::ResultOf(const std::shared_ptr<Host::Asset>& asset) {
    if (!Host::IsAlive(asset.get())) return nullptr;
    if constexpr (std::is_same_v<T, Host::GameObject>) {
        const auto original = std::dynamic_pointer_cast<Host::Template>(asset);
        return original ? Host::Instantiate(*original) : nullptr;
    } else if constexpr (std::is_same_v<T, Host::Texture2D>) {
        // A sprite asked for as a texture answers the texture it is drawn from; anything else must
        // itself be a T.
        if (const auto sprite = std::dynamic_pointer_cast<Host::Sprite>(asset)) return sprite->texture();
        return std::dynamic_pointer_cast<T>(asset);
    } else {
        return std::dynamic_pointer_cast<T>(asset);
    }
}

template <typename T>
Host::Task<ResourceMgr::LoadResult<T>> ResourceMgr::WaitForAssetLoadedImpl(Handle handle, Callback<T> onLoaded,
                                                                           bool framing) {
    // The asset is read only after this wait, since the handle may have none before it ends. A
    // null handle gives a null asset, which ends as a null result.
    auto ended = WaitForHandle(handle);
    co_await ended;
    const std::shared_ptr<Host::Asset> asset = handle ? handle->asset : nullptr;
    if constexpr (std::is_same_v<T, Host::GameObject>) {
        auto original = std::dynamic_pointer_cast<Host::Template>(asset);
        if (Host::IsAlive(original.get())) {
            // The instantiation step calls onLoaded with the instance.
            auto instance = InstantiateAsync(std::move(original), std::move(onLoaded), framing, 0);
            co_return co_await instance;
        }
        if (onLoaded) onLoaded(nullptr);
        co_return nullptr;
    } else {
        LoadResult<T> result = ResultOf<T>(asset);
        if (onLoaded) onLoaded(result);
        co_return result;
    }
}

template <typename T>
Host::Task<ResourceMgr::LoadResult<T>> ResourceMgr::WaitForAssetLoaded(std::string assetPath, Handle handle,
                                                                       Callback<T> onLoaded, bool framing,
                                                                       bool alwaysInvoke) {
    // With alwaysInvoke the callback runs even for a failed load, with null, and no error line is
    // written here. Without it, the callback runs only for a live result and a failure is logged
    // with the path.
    if (alwaysInvoke) {
        auto loaded = WaitForAssetLoadedImpl<T>(std::move(handle), std::move(onLoaded), framing);
        co_return co_await loaded;
    }
    // The callback is held back from the inner wait so that it can run after the alive check
    // below.
    auto loaded = WaitForAssetLoadedImpl<T>(std::move(handle), nullptr, framing);
    LoadResult<T> result = co_await loaded;
    bool alive;
    if constexpr (std::is_same_v<T, Host::GameObject>)
        alive = Host::IsAlive(result);
    else
        alive = Host::IsAlive(result.get());
    if (alive) {
        if (onLoaded) onLoaded(result);
    } else {
        D::Error("Failed to load {0}: {1}", Host::ShortTypeNameOf<T>(), assetPath);
    }
    co_return result;
}

// Returns the handle at once, while the result arrives later through onOver. An empty path returns
// null and does not call onOver.
template <typename T>
ResourceMgr::Handle ResourceMgr::LoadResourceAsync(std::string_view path, Callback<T> onOver, bool framing) {
    if (path.empty()) {
        D::Error("Failed to load {0}, empty asset path", Host::ShortTypeNameOf<T>());
        return nullptr;
    }
    auto handle = LoadAsset<T>(path, nullptr, true, false);
    // The path is copied because the detached wait can outlast the caller's view, and the handle
    // is copied because it is also returned.
    WaitForAssetLoaded<T>(std::string(path), handle, std::move(onOver), framing, true).Forget();
    return handle;
}

// Framing must be exactly bool, so a callback or pointer cannot convert to bool and select this
// awaitable overload.
template <typename T, std::same_as<bool> Framing>
Host::Task<ResourceMgr::LoadResult<T>> ResourceMgr::LoadResourceAsync(std::string path, Framing framing) {
    if (path.empty()) {
        D::Error("Failed to load {0}, empty asset path", Host::ShortTypeNameOf<T>());
        co_return nullptr;
    }
    auto handle = LoadAsset<T>(path, nullptr, true, false);
    auto loaded = WaitForAssetLoaded<T>(path, std::move(handle), nullptr, framing, true);
    co_return co_await loaded;
}

}  // namespace Qor
