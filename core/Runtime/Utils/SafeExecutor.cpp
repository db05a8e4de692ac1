#include "core/Runtime/Utils/SafeExecutor.h"

#include <exception>

#include "host/base/CaughtException.h"
#include "host/base/Log.h"

namespace Qor {

void SafeExecutor::SafeInvoke(const std::function<void()>& action) {
    if (action) Run(action);
}

void SafeExecutor::Run(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        const auto caught = Host::CaughtException::Current();
        if (caught.isStandard)
            Host::Log::Exception(caught.typeName, caught.message);
        else
            Host::Log::Exception("Exception", "unknown failure");
    }
}

}  // namespace Qor
