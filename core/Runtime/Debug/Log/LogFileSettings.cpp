/*
 * Registers the settings type and its one field with the host's reflection, and fetches the
 * settings asset through the project settings lookup.
 */
#include "core/Runtime/Debug/Log/LogFileSettings.h"

#include "common/Runtime/Settings/ProjectSettings.h"

namespace Qor {

const Host::TypeRegistration LogFileSettings::reflection_ =
    Host::RegisterType<LogFileSettings>("Qor.LogFileSettings")
        .Base<Host::DataAsset>()
        .Field("expirationDelay", &LogFileSettings::expirationDelay);

std::shared_ptr<LogFileSettings> LogFileSettings::Get() {
    return Settings::ProjectSettings::Get<LogFileSettings>();
}

}  // namespace Qor
