/*
 * Fills a start-up record from the launch info and the token slot, prints it as text, and keeps
 * one record per running host. Current hands out the shared pointer itself, so a change made
 * through it is seen by later callers until SetCurrent puts another record in its place.
 */
#include "services/Runtime/Aics/AicsParamConfig.h"

#include <utility>

#include "host/loop/EngineLocal.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/SDKAppInfo.h"

namespace Vyn::SDK::AICS {

namespace {
struct Shared {
    explicit Shared(Host::EngineContext&) {}
    std::shared_ptr<AicsParamConfig> config;
};
Host::EngineLocal<Shared> g_shared;
}  // namespace

AicsParamConfig::AicsParamConfig() {
    if (const auto info = SDKAppInfo::Current()) {
        GameId = info->GameId;
        NameAddress = info->NameAddress;
    }
    // Copied once: a token that changes later does not reach a record already made.
    AccountToken = Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get();
}

std::string AicsParamConfig::ToString() const {
    std::string paths;
    // The comma goes before every path but the first: "a" and "b" give "a,b".
    for (std::size_t i = 0; i < LogFilePaths.size(); ++i) paths += (i ? "," : "") + LogFilePaths[i];
    nlohmann::ordered_json custom = nlohmann::ordered_json::object();
    // Goes through text because the two JSON types differ; only the outer keys keep their given
    // order.
    for (const auto& [key, value] : CustomParams) custom[key] = nlohmann::ordered_json::parse(value.dump());
    return "GameId=" + GameId + ", Udid=" + Udid + ", NameAddress=" + NameAddress + ", GameLanguage=" + GameLanguage +
           ", GameVersion=" + GameVersion + ", PlayerId=" + PlayerId + ", LogFilePath=" + LogFilePath +
           ", LogFilePaths=" + paths +
           ", CustomParams=" + custom.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
