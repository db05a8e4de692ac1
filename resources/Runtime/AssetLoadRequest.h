// Qor::AssetLoadRequest<T>: one typed load of a path for an owner, for routines that run across
// frames: LoadAsync yields until the load has ended and leaves the result in Object(). The
// request holds its owner through a handle, so a destroyed owner binds nothing. Main thread.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "host/object/Object.h"
#include "host/routine/Routine.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor {

template <typename T>
class AssetLoadRequest : public std::enable_shared_from_this<AssetLoadRequest<T>> {
public:
    using Result = ResourceMgr::LoadResult<T>;

    // A new request, its Object empty.
    static std::shared_ptr<AssetLoadRequest> Get(std::string assetPath, Host::Object* owner) {
        auto request = std::shared_ptr<AssetLoadRequest>(new AssetLoadRequest);
        request->m_AssetPath = std::move(assetPath);
        request->m_Owner = owner;
        return request;
    }

    // The asset at once, bound to the owner; Object is left as it is.
    Result Load() const { return ResourceMgr::Load<T>(m_Owner.Get(), m_AssetPath); }

    // Starts the load bound to the owner and waits until it has ended; Object is then its result
    // (for a template, the instance the instantiation step made; null for an empty path at once).
    // The routine holds the request; it cannot be started again.
    Host::Routine LoadAsync() { return Run(this->shared_from_this()); }

    const Result& Object() const { return m_Object; }
    const std::string& assetPath() const { return m_AssetPath; }
    const ResourceMgr::Handle& asset() const { return m_Asset; }

private:
    struct Outcome {
        bool done = false;
        Result result{};
    };
    AssetLoadRequest() = default;

    static Host::Routine Run(std::shared_ptr<AssetLoadRequest> self) {
        auto outcome = std::make_shared<Outcome>();
        self->m_Asset = ResourceMgr::LoadAsync<T>(self->m_Owner.Get(), self->m_AssetPath, [outcome](Result result) {
            outcome->result = std::move(result);
            outcome->done = true;
        });
        if (self->m_Asset && !outcome->done) {
            // Named first: the compiler mishandles temporaries inside co_yield.
            Host::WaitUntil ended([outcome] { return outcome->done; });
            co_yield ended;
        }
        self->m_Object = outcome->result;
    }

    std::string m_AssetPath;
    Host::Ref<Host::Object> m_Owner;
    ResourceMgr::Handle m_Asset;
    Result m_Object{};
};

}  // namespace Qor
