#include "services/Runtime/Push/SDKPush.h"

#include <exception>

#include "host/loop/EngineLocal.h"
#include "platform/android/JavaClass.h"
#include "services/Runtime/Native/AndroidObject.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {
struct AutoInits {
    explicit AutoInits(Host::EngineContext& /*engine*/) {}
    int count = 0;
};
Host::EngineLocal<AutoInits> g_autoInits;
}  // namespace

void SDKPush::ClearBadgeNumber() {
    try {
        const Platform::Android::JavaClass badge(kBadgeUtilClass);
        sdkvyn::Runtime::Native::AndroidObject::CallStaticSafe(&badge, "resetBadgeCount");
    } catch (const std::exception& e) {
        if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(std::string("Clear badge number failed.e=") + e.what());
    }
}

void SDKPush::PushAutoInit() {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log("SDKPush PushAutoInit");
    if (AutoInits* inits = g_autoInits.Get()) ++inits->count;
}

int SDKPush::PushAutoInitCount() {
    const AutoInits* inits = g_autoInits.Peek();
    return inits ? inits->count : 0;
}

}  // namespace Vyn
