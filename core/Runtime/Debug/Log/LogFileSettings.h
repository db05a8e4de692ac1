// Qor::LogFileSettings: the packaged settings of the log files: how many days a log file is kept.
// Read on the main thread when the writer starts.
#pragma once

#include <memory>

#include "host/assets/DataAsset.h"
#include "host/reflect/TypeRegistration.h"

namespace Qor {

class LogFileSettings : public Host::DataAsset {
public:
    // Days a log file is kept (1 to 180 in the settings editor).
    int expirationDelay = 7;

    // The packaged asset "LogFileSettings"; none when it is not packaged.
    static std::shared_ptr<LogFileSettings> Get();

private:
    HOST_REFLECTED;
};

}  // namespace Qor
