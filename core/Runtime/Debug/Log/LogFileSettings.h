// Qor::LogFileSettings: the packaged settings of the log files: how many days a log file is kept.
// Read on the main thread when the writer starts.
#pragma once

#include <memory>

#include "common/Runtime/Settings/QorProjectSetting.h"
#include "host/reflect/TypeRegistration.h"

namespace Qor {

class LogFileSettings : public Settings::QorProjectSetting<LogFileSettings> {
public:
    // Days a log file is kept (1 to 180 in the settings editor).
    int expirationDelay = 7;

    // The project settings asset (packaged as "LogFileSettings"); none, with the settings' error
    // line, when it is missing.
    static std::shared_ptr<LogFileSettings> Get();

private:
    HOST_REFLECTED;
};

}  // namespace Qor
