/*
 * Registers the attribution settings types for reflection and picks the configuration that belongs
 * to the running app. The lookup reads the project settings asset, compares the app's bundle
 * identifier with the asset's keys and returns a copy, so changing the result does not change the
 * asset. The token and secret getters in the header each run this lookup anew.
 */
#include "integration/Script/Analytics/AdjustSettings.h"

#include <cstddef>

#include "common/Runtime/Settings/ProjectSettings.h"
#include "host/device/AppInfo.h"

namespace QorConfig {

namespace {
const Host::TypeRegistration kTypes[] = {
    Host::RegisterType<AdjustConfig::TraceEvent>("QorConfig.AdjustConfig.TraceEvent")
        .Serializable()
        .Field("dnu", &AdjustConfig::TraceEvent::dnu)
        .Field("login", &AdjustConfig::TraceEvent::login)
        .Field("purchase", &AdjustConfig::TraceEvent::purchase)
        .Field("retainPrediction", &AdjustConfig::TraceEvent::retainPrediction),
    Host::RegisterType<AdjustConfig>("QorConfig.AdjustConfig")
        .Serializable()
        .Field("appToken", &AdjustConfig::appToken)
        .Field("extraArgs", &AdjustConfig::extraArgs)
        .Field("traceEvent", &AdjustConfig::traceEvent),
    Host::RegisterType<AdjustSettings::AdjustConfigs>("QorConfig.AdjustSettings.AdjustConfigs")
        .Serializable()
        .Field("keys", &AdjustSettings::AdjustConfigs::keys)
        .Field("values", &AdjustSettings::AdjustConfigs::values),
};
}  // namespace

const Host::TypeRegistration AdjustSettings::reflection_ = Host::RegisterType<AdjustSettings>("QorConfig.AdjustSettings")
                                                               .Base<Host::DataAsset>()
                                                               .Field("defaultConfig", &AdjustSettings::defaultConfig)
                                                               .Field("configs", &AdjustSettings::configs);

AdjustConfig AdjustSettings::Config() {
    const auto& settings = Qor::Settings::ProjectSettings::Get<AdjustSettings>();
    // Without an asset the caller gets a configuration whose token strings and lists are all
    // empty.
    if (!settings) return {};
    const std::string bundle = Host::AppInfo::Identifier();
    const auto& map = settings->configs;
    // Stops at the shorter list: with three keys and two values the third key is never looked at.
    // If a key occurs twice, the first one wins.
    for (std::size_t i = 0; i < map.keys.size() && i < map.values.size(); ++i)
        if (map.keys[i] == bundle) return map.values[i];
    return settings->defaultConfig;
}

}  // namespace QorConfig
