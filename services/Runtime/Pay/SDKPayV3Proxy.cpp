/*
 * Keeps one map of pay channels per engine, keyed by the text a channel's Mode() returns. Register
 * adds to it and P looks up in it, both through Proxies(), so neither needs its own case for a
 * missing host.
 */
#include "services/Runtime/Pay/SDKPayV3Proxy.h"

#include "host/loop/EngineLocal.h"
#include "services/Runtime/Utils/LogUtil.h"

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
    // An earlier caller may have inserted through the returned reference; such leftovers must not
    // show up as channels.
    none.clear();
    return none;
}

bool SDKPayV3Proxy::Register(std::shared_ptr<SDKPayV3Proxy> p) {
    if (!p) return false;
    // Read before p is moved into the map; the refusal line below still needs it.
    const std::string mode = p->Mode();
    if (!Proxies().emplace(mode, std::move(p)).second) {
        if (Utils::LogUtil* log = Utils::LogUtil::I())
            log->LogError("A pay channel for provider " + mode + " is registered already; the second is refused");
        return false;
    }
    return true;
}

std::shared_ptr<SDKPayV3Proxy> SDKPayV3Proxy::P(const std::optional<std::string>& mode) {
    if (!mode) return nullptr;
    auto& proxies = Proxies();
    const auto it = proxies.find(*mode);
    return it == proxies.end() ? nullptr : it->second;
}

}  // namespace Vyn
