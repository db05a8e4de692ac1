#include "core/Runtime/Debug/Log/LogFileSettings.h"

#include "host/assets/Resources.h"

namespace Qor {

const Host::TypeRegistration LogFileSettings::reflection_ =
    Host::RegisterType<LogFileSettings>("Qor.LogFileSettings")
        .Base<Host::DataAsset>()
        .Field("expirationDelay", &LogFileSettings::expirationDelay);

std::shared_ptr<LogFileSettings> LogFileSettings::Get() {
    // Settings assets live in the built-in resources under their type's name.
    return Host::Resources::Load<LogFileSettings>("LogFileSettings");
}

}  // namespace Qor
