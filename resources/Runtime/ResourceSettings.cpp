/*
 * Registers the settings type and its fields with the host's reflection, and fetches the settings
 * asset through the project settings.
 */
#include "resources/Runtime/ResourceSettings.h"

#include "common/Runtime/Settings/ProjectSettings.h"

namespace Qor::ResourceManagement {

// Registration runs when this static is initialised, with no call needed. Each data member the
// class declares has a line here, and the string must match the name stored settings use for it,
// so a new member needs its own line.
const Host::TypeRegistration ResourceSettings::reflection_ =
    Host::RegisterType<ResourceSettings>("Qor.ResourceManagement.ResourceSettings")
        .Base<Host::DataAsset>()
        .Field("projectName", &ResourceSettings::projectName)
        .Field("videoSavePath", &ResourceSettings::videoSavePath)
        .Field("emojiPath", &ResourceSettings::emojiPath)
        .Field("proxyPaths", &ResourceSettings::proxyPaths)
        .Field("variants", &ResourceSettings::variants)
        .Field("projectRoot", &ResourceSettings::projectRoot)
        .Field("resRoot", &ResourceSettings::resRoot)
        .Field("assetRootPath", &ResourceSettings::assetRootPath)
        .Field("assetPathCaseSensitive", &ResourceSettings::assetPathCaseSensitive)
        .Field("frameInstantiate", &ResourceSettings::frameInstantiate)
        .Field("instantiateTime", &ResourceSettings::instantiateTime)
        .Field("cacheExpirationDelay", &ResourceSettings::cacheExpirationDelay)
        .Field("appVersion", &ResourceSettings::appVersion)
        .Field("maxArchiveEntryBytes", &ResourceSettings::maxArchiveEntryBytes);

// Callers must check for null, which is the answer when the asset is missing.
std::shared_ptr<ResourceSettings> ResourceSettings::Get() {
    return Settings::ProjectSettings::Get<ResourceSettings>();
}

}  // namespace Qor::ResourceManagement
