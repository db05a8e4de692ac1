#include "core/Runtime/Utils/SafeExecutor.h"

#include <exception>

#include "host/base/Log.h"

namespace Qor {

void SafeExecutor::SafeInvoke(const std::function<void()>& action) {
    if (action) Run(action);
}

void SafeExecutor::Run(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        Host::Log::Exception(e);
    } catch (...) {
        Host::Log::Exception("Exception", "unknown failure");
    }
}

}  // namespace Qor
