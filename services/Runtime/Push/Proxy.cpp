#include "services/Runtime/Push/Proxy.h"

#include <map>

#include "host/base/Format.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Push/AndroidPushProxy.h"
#include "services/Runtime/Push/BaiduPushProxy.h"
#include "services/Runtime/Push/FirebasePushProxy.h"
#include "services/Runtime/Push/HuaweiHmsPush.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Push {

namespace {
struct Registry {
    explicit Registry(Host::EngineContext&) {}
    std::map<SDKPush::Mode, std::shared_ptr<Proxy>> proxies;
};
Host::EngineLocal<Registry> g_registry;
}  // namespace

bool Proxy::Register(std::shared_ptr<Proxy> adapter) {
    Registry* registry = g_registry.Get();
    if (!registry || !adapter) return false;
    const SDKPush::Mode mode = adapter->mode();
    if (registry->proxies.count(mode)) {
        if (Utils::LogUtil* log = Utils::LogUtil::I())
            log->LogError(Host::Format("Push proxy of mode {0} is registered already.", mode));
        return false;
    }
    registry->proxies.emplace(mode, std::move(adapter));
    return true;
}

Proxy* Proxy::P(SDKPush::Mode mode) {
    Registry* registry = g_registry.Get();
    if (!registry) return nullptr;
    const auto it = registry->proxies.find(mode);
    return it == registry->proxies.end() ? nullptr : it->second.get();
}

void Proxy::LoadAdapters() {
    FirebasePushProxy::BootstrapInit();
    BaiduPushProxy::BootstrapInit();
    AndroidPushProxy::BootstrapInit();
    HuaweiHmsPush::BootstrapInit();
}

}  // namespace Vyn::Push
