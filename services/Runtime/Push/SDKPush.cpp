#include "services/Runtime/Push/SDKPush.h"

#include <exception>

#include "platform/android/JavaClass.h"
#include "services/Runtime/Native/AndroidObject.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

void SDKPush::ClearBadgeNumber() {
    try {
        const Platform::Android::JavaClass badge(kBadgeUtilClass);
        sdkvyn::Runtime::Native::AndroidObject::CallStaticSafe(&badge, "resetBadgeCount");
    } catch (const std::exception& e) {
        if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(std::string("Clear badge number failed.e=") + e.what());
    }
}

}  // namespace Vyn
