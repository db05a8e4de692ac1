#include "services/Runtime/Auth/Login/Login.h"

#include <map>

#include "host/base/Format.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/MiniJSON.h"

namespace Vyn::Login {

namespace {
struct Registry {
    explicit Registry(Host::EngineContext& /*engine*/) {}
    std::map<Platform, std::shared_ptr<Proxy>> Proxies;
    ProfileStrings profiles;
};
Host::EngineLocal<Registry> g_registry;
}  // namespace

bool Proxy::Register(std::shared_ptr<Proxy> adapter) {
    Registry* registry = g_registry.Get();
    if (!registry || !adapter) return false;
    const Platform platform = adapter->mode();
    if (!registry->Proxies.emplace(platform, std::move(adapter)).second) {
        if (Utils::LogUtil* log = Utils::LogUtil::I())
            log->LogError(Host::Format("A login adapter for platform {0} is registered already; the second is refused",
                                       platform));
        return false;
    }
    return true;
}

Proxy* Proxy::P(Platform platform) {
    Registry* registry = g_registry.Get();
    if (!registry) return nullptr;
    const auto it = registry->Proxies.find(platform);
    return it == registry->Proxies.end() ? nullptr : it->second.get();
}

std::vector<Platform> Proxy::RegisteredPlatforms() {
    std::vector<Platform> platforms;
    if (Registry* registry = g_registry.Get())
        for (const auto& [platform, adapter] : registry->Proxies) platforms.push_back(platform);
    return platforms;
}

ProfileStrings* Proxy::Profiles() {
    Registry* registry = g_registry.Get();
    return registry ? &registry->profiles : nullptr;
}

std::string Proxy::SafeGetString(const DictObject::Map* dict, const std::string& key) {
    return MiniJSON::SafeGetString(dict, key);
}

}  // namespace Vyn::Login
