// Qor::LoadedObject<T>: what a typed load by project path hands out (a scene object by pointer,
// always a new instance of its template; any other asset shared), and the loads that the resource
// cache and the load requests make with it: at once, or across frames with templates instantiated
// through the instantiation queue. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "common/Runtime/Debug/D.h"
#include "host/assets/Template.h"
#include "host/base/Format.h"
#include "host/base/TypeName.h"
#include "host/object/GameObject.h"
#include "host/render/Sprite.h"
#include "host/render/Texture.h"
#include "host/scene/Instantiate.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/InstantiateMgr.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor {

template <typename T>
using LoadedObject = std::conditional_t<std::is_same_v<T, Host::GameObject>, Host::GameObject*, std::shared_ptr<T>>;

namespace Loading {

template <typename T>
constexpr bool IsSceneObject = std::is_same_v<T, Host::GameObject>;

// The type the asset table is asked for: a scene object comes from its template.
template <typename T>
std::type_index AskedType() {
    if constexpr (IsSceneObject<T>)
        return typeid(Host::Template);
    else
        return typeid(T);
}

// A loaded asset as T: a sprite asked as a texture gives its texture; another type gives none.
template <typename T>
std::shared_ptr<T> AsAsked(const std::shared_ptr<Host::Asset>& asset) {
    if (!Host::IsAlive(asset.get())) return nullptr;
    if constexpr (std::is_same_v<T, Host::Texture2D>)
        if (const auto sprite = std::dynamic_pointer_cast<Host::Sprite>(asset)) return sprite->texture();
    return std::dynamic_pointer_cast<T>(asset);
}

// The object at `path` now, keeping one reference of its handle; none when missing.
template <typename T>
LoadedObject<T> LoadNow(std::string_view path) {
    if constexpr (IsSceneObject<T>) {
        const auto original = ResourceMgr::LoadResource<Host::Template>(path);
        return original ? Host::Instantiate(*original) : nullptr;
    } else {
        return ResourceMgr::LoadResource<T>(path);
    }
}

// Loads `path` across frames, keeping one reference of the returned handle; onOver gets the
// object (none when nothing loaded). A template goes to the instantiation queue with onOver, which
// gets the instance, in a later frame when the settings spread instantiation. An empty path is an
// error line, no handle and no onOver.
template <typename T>
ResourceMgr::Handle LoadThen(std::string_view path, std::function<void(LoadedObject<T>)> onOver) {
    if (path.empty()) {
        D::Error(Host::Format("Failed to load {0}, empty asset path", Host::TypeNameOf<T>()));
        return nullptr;
    }
    return ResourceManagement::AssetManager::LoadAsset(
        path, AskedType<T>(),
        [onOver = std::move(onOver)](const ResourceMgr::Handle& handle) {
            if constexpr (IsSceneObject<T>) {
                const auto original = std::dynamic_pointer_cast<Host::Template>(handle->asset);
                InstantiateMgr* queue = InstantiateMgr::Instance();
                if (Host::IsAlive(original.get()) && queue) {
                    queue->Add(original, onOver, true, 0).Forget();
                    return;
                }
                if (onOver) onOver(nullptr);
            } else {
                if (onOver) onOver(AsAsked<T>(handle->asset));
            }
        },
        true, false);
}

}  // namespace Loading
}  // namespace Qor
