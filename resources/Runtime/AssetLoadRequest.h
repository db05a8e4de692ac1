// Qor::AssetLoadRequest<T>: a load by project path for routines that run across frames, its asset
// bound to an owner (a scene object, a component, an asset or a plain shared object). LoadAsync
// waits for the asset's handle, then leaves the result in Object(); a template's instance is the one
// the instantiation queue makes, spread over frames when the settings allow. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "host/routine/Routine.h"
#include "host/routine/Waits.h"
#include "resources/Runtime/LoadedObject.h"

namespace Qor {

template <typename T>
class AssetLoadRequest : public std::enable_shared_from_this<AssetLoadRequest<T>> {
public:
    // A request for the path whose loads bind to `owner` (none binds nothing).
    template <typename Owner>
    static std::shared_ptr<AssetLoadRequest> Get(std::string assetPath, const Owner& owner) {
        std::shared_ptr<AssetLoadRequest> request(new AssetLoadRequest(std::move(assetPath)));
        if constexpr (std::is_convertible_v<const Owner&, Host::Object*>) {
            request->m_Owner = [ref = Host::Ref<Host::Object>(owner)](const ResourceMgr::Handle& handle) {
                ResourceMgr::BindAsset(ref.Get(), handle);
            };
        } else if constexpr (!std::is_same_v<Owner, std::nullptr_t>) {
            request->m_Owner = [owner](const ResourceMgr::Handle& handle) { ResourceMgr::BindAsset(owner, handle); };
        }
        return request;
    }

    // The object now (a template's new instance), bound to the owner; Object() stays as it is.
    LoadedObject<T> Load() {
        LoadedObject<T> loaded = Loading::LoadNow<T>(m_AssetPath);
        Bind(ResourceManagement::AssetManager::FindAsset(m_AssetPath));
        return loaded;
    }
    // Loads across frames, bound to the owner; Object() holds the result (none when nothing of
    // type T loaded) once the routine ends. The request lives until then.
    Host::Routine LoadAsync() { return Run(this->shared_from_this()); }

    const std::string& assetPath() const { return m_AssetPath; }
    const ResourceMgr::Handle& handle() const { return m_Asset; }
    LoadedObject<T> Object() const {
        if constexpr (Loading::IsSceneObject<T>)
            return m_Instance.Get();
        else
            return m_Object;
    }

private:
    explicit AssetLoadRequest(std::string assetPath) : m_AssetPath(std::move(assetPath)) {}
    void Bind(const ResourceMgr::Handle& handle) {
        if (m_Owner && handle) m_Owner(handle);
    }
    static Host::Routine Run(std::shared_ptr<AssetLoadRequest> self) {
        // The instance the queue makes is the result: nobody else receives it.
        auto delivered = std::make_shared<bool>(false);
        auto handle = Loading::LoadThen<T>(self->m_AssetPath, [self, delivered](LoadedObject<T> loaded) {
            if constexpr (Loading::IsSceneObject<T>)
                self->m_Instance = loaded;
            else
                self->m_Object = std::move(loaded);
            *delivered = true;
        });
        self->m_Asset = handle;
        self->Bind(handle);
        // The load hands over the object once the handle is done (for a template, once the queue
        // has made the instance), with none when nothing loaded.
        if (!handle || *delivered) co_return;
        Host::WaitUntil handedOver([delivered] { return *delivered; });
        co_yield handedOver;
    }

    std::string m_AssetPath;
    std::function<void(const ResourceMgr::Handle&)> m_Owner;
    ResourceMgr::Handle m_Asset;
    std::shared_ptr<T> m_Object;
    Host::Ref<Host::GameObject> m_Instance;
};

}  // namespace Qor
