// Qor::ResourceCache: objects given back under their asset path, kept for reuse instead of being
// loaded again; scene objects are parked under a hidden root (kept across scene loads) at
// (-100, -100, -100). Each path keeps at most capacity + 1 objects. Derived caches hook the making
// and the parking of objects. Needs a running host. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/Runtime/Timer/TimerManager.h"
#include "common/Runtime/Utils/ObjectPool.h"
#include "host/base/Lifetime.h"
#include "host/object/GameObject.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor {

class ResourceCache {
public:
    static constexpr float OffsetPos = -100.0f;

    // The root is named cacheName, or "ResourceCache" when that is empty.
    ResourceCache(int capacity, std::string_view cacheName);
    virtual ~ResourceCache();
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    // A parked object of the path when there is one, else a new load of it (a scene object bound
    // to its path, so that the asset goes with the instance).
    template <typename T>
    ResourceMgr::LoadResult<T> Load(std::string_view path);
    // The same across frames: a parked object comes through a 0.01 s timer, a new one when its
    // load ends (a template instance through the instantiation queue). Nothing once the cache is gone.
    template <typename T>
    void LoadAsync(std::string_view path, std::function<void(ResourceMgr::LoadResult<T>)> onOver);

    // Parks the object under the path; false (nothing happens) for none, an empty path or a full
    // path. A scene object moves under the root, keeping its local placement.
    bool Unload(const std::string& path, Host::GameObject* object);
    bool Unload(const std::string& path, std::shared_ptr<Host::Object> object);
    // Destroys every parked object.
    void Clear();
    // Clear, then the root goes.
    void Destroy();

    Host::GameObject* Root() const { return m_Root.Get(); }

protected:
    virtual void OnCreateObject(Host::Object* /*object*/) {}
    virtual void OnReleaseObject(Host::Object* /*object*/) {}

private:
    template <typename T>
    ResourceMgr::LoadResult<T> TakeParked(std::string_view path);
    bool Park(const std::string& path, Host::Any object, Host::Object* engineObject);
    static Host::Object* EngineObject(const Host::Any& parked);

    ObjectPool m_Pool;
    Host::Ref<Host::GameObject> m_Root;
    Host::Lifetime m_Lifetime;
};

template <typename T>
ResourceMgr::LoadResult<T> ResourceCache::TakeParked(std::string_view path) {
    const Host::Any parked = m_Pool.Get(std::string(path));
    if constexpr (std::is_same_v<T, Host::GameObject>) {
        const auto* ref = std::any_cast<Host::Ref<Host::GameObject>>(&parked);
        return ref ? ref->Get() : nullptr;
    } else {
        const auto* object = std::any_cast<std::shared_ptr<Host::Object>>(&parked);
        if (!object || !Host::IsAlive(object->get())) return nullptr;
        return std::dynamic_pointer_cast<T>(*object);
    }
}

template <typename T>
ResourceMgr::LoadResult<T> ResourceCache::Load(std::string_view path) {
    if (auto parked = TakeParked<T>(path)) return parked;
    ResourceMgr::LoadResult<T> loaded = ResourceMgr::LoadResource<T>(path);
    if constexpr (std::is_same_v<T, Host::GameObject>) {
        OnCreateObject(loaded);
        ResourceMgr::BindAsset(loaded, path);
    } else {
        OnCreateObject(loaded.get());
    }
    return loaded;
}

template <typename T>
void ResourceCache::LoadAsync(std::string_view path, std::function<void(ResourceMgr::LoadResult<T>)> onOver) {
    const Host::WeakGuard alive = m_Lifetime.Guard();
    if (auto parked = TakeParked<T>(path)) {
        std::function<void()> later;
        if constexpr (std::is_same_v<T, Host::GameObject>)
            later = [onOver, object = Host::Ref<Host::GameObject>(parked)] {
                if (onOver) onOver(object.Get());
            };
        else
            later = [onOver, parked] {
                if (onOver) onOver(parked);
            };
        TimerManager::CountDown(0.01, TimerManager::CallBack{[alive, later] {
                                    if (alive.Alive()) later();
                                }});
        return;
    }
    ResourceMgr::LoadResourceAsync<T>(path, [this, alive, onOver, path = std::string(path)](ResourceMgr::LoadResult<T> loaded) {
        if (!alive.Alive()) return;
        if constexpr (std::is_same_v<T, Host::GameObject>)
            OnCreateObject(loaded);
        else
            OnCreateObject(loaded.get());
        if (onOver) onOver(loaded);
        if constexpr (std::is_same_v<T, Host::GameObject>) ResourceMgr::BindAsset(loaded, path);
    }, true);
}

}  // namespace Qor
