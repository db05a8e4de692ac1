#include "services/Runtime/Pay/SDKPayV3Proxy.h"

#include "host/loop/EngineLocal.h"

namespace Vyn {

namespace {
struct Registry {
    explicit Registry(Host::EngineContext&) {}
    std::unordered_map<std::string, std::shared_ptr<SDKPayV3Proxy>> proxies;
};
Host::EngineLocal<Registry> g_registry;
}  // namespace

std::unordered_map<std::string, std::shared_ptr<SDKPayV3Proxy>>& SDKPayV3Proxy::Proxies() {
    if (Registry* registry = g_registry.Get()) return registry->proxies;
    // No host runs: an empty registry nobody keeps.
    static thread_local std::unordered_map<std::string, std::shared_ptr<SDKPayV3Proxy>> none;
    none.clear();
    return none;
}

}  // namespace Vyn
