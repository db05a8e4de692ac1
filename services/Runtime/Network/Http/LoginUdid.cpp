#include "services/Runtime/Network/Http/LoginUdid.h"

#include <mutex>

#include "services/Runtime/Utils/RunShared.h"

namespace Vyn::Network::Http {

namespace {
struct ProviderSlot {
    std::mutex mutex;
    LoginUdid::Provider provider;
};
Utils::RunShared<ProviderSlot> g_slot;
}  // namespace

void LoginUdid::SetProvider(Provider provider) {
    const auto slot = g_slot.Get();
    if (!slot) return;
    std::lock_guard lock(slot->mutex);
    slot->provider = std::move(provider);
}

std::optional<std::string> LoginUdid::Current() {
    const auto slot = g_slot.Get();
    if (!slot) return std::nullopt;
    Provider provider;
    {
        std::lock_guard lock(slot->mutex);
        provider = slot->provider;
    }
    return provider ? provider() : std::nullopt;
}

}  // namespace Vyn::Network::Http
