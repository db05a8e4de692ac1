#include "services/Runtime/Aics/AicsParamConfig.h"

#include <utility>

#include "host/loop/EngineLocal.h"
#include "services/Runtime/Core/SDKAppInfo.h"
#include "services/Runtime/Utils/GlobalUtil.h"

namespace Vyn::SDK::AICS {

namespace {
struct Shared {
    explicit Shared(Host::EngineContext&) {}
    std::shared_ptr<AicsParamConfig> config;
};
Host::EngineLocal<Shared> g_shared;
}  // namespace

AicsParamConfig::AicsParamConfig() {
    if (const auto info = SDKAppInfo::Current()) GameId = info->GameId;
    AccountToken = Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get();
}

std::shared_ptr<AicsParamConfig> AicsParamConfig::Current() {
    Shared* shared = g_shared.Get();
    if (!shared) return std::make_shared<AicsParamConfig>();
    if (!shared->config) shared->config = std::make_shared<AicsParamConfig>();
    return shared->config;
}

void AicsParamConfig::SetCurrent(std::shared_ptr<AicsParamConfig> config) {
    if (!config) return;
    if (Shared* shared = g_shared.Get()) shared->config = std::move(config);
}

}  // namespace Vyn::SDK::AICS
