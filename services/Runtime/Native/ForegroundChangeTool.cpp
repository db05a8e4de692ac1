#include "services/Runtime/Native/ForegroundChangeTool.h"

#include <memory>
#include <vector>

#include "host/base/CaughtException.h"
#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/LoadHooks.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace sdkvyn::Runtime::Native {

namespace {

using Vyn::V3SDKManager;

constexpr const char* kLifecycleClass = "com.vyn.sdk.activity.ActivityLifecycle";
constexpr const char* kListenerInterface = "com.vyn.sdk.activity.OnForegroundChange";

// The running host's registration: the Android singleton and the listener handed to it. The
// listener answers only while its host runs.
struct Registration {
    explicit Registration(Host::EngineContext& /*engine*/) {}
    ~Registration() {
        if (alive) *alive = false;
    }
    Platform::Android::JavaObject _activityLifeCycleListener;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
Host::EngineLocal<Registration> g_registration;

// Process-wide, as the load hooks are: every host runs the bootstrap before its first scene.
const Host::LoadHookRegistrar g_bootstrap(Host::LoadHookPhase::BeforeFirstScene, &ForegroundChangeTool::BootstrapInit);

}  // namespace

void ForegroundChangeTool::BootstrapInit() {
    VynAppDelegateSetCallBack();
}

void ForegroundChangeTool::VynAppDelegateSetCallBack() {
    Registration* registration = g_registration.Get();
    if (!registration) return;
    try {
        auto lifecycle =
            Platform::Android::JavaClass(kLifecycleClass).CallStatic<Platform::Android::JavaObject>("getInstance");
        auto listener = std::make_shared<Platform::Android::JavaProxy>(kListenerInterface);
        // The host's liveness flag, read on the Android thread: a change reported after the host
        // went is dropped (its queue is gone too).
        listener->On("onForegroundChange",
                     [alive = std::weak_ptr<bool>(registration->alive)](
                         const std::vector<Platform::Android::Value>& args) -> Platform::Android::Value {
                         const bool* foreground = args.empty() ? nullptr : std::get_if<bool>(&args[0]);
                         if (foreground && !alive.expired()) OnForegroundChanged(*foreground);
                         return {};
                     });
        lifecycle.Call("put", std::string(kActivityLifecycleKey), Platform::Android::ProxyRef(listener));
        registration->_activityLifeCycleListener = lifecycle;
    } catch (...) {
        if (Vyn::Utils::LogUtil* log = Vyn::Utils::LogUtil::I())
            log->LogError("VynAppDelegateSetCallBack cause exception, e = " + Host::CaughtException::Current().message);
    }
}

void ForegroundChangeTool::OnForegroundChanged(bool foreground) {
    Host::Log::Info(std::string("进入--------") + (foreground ? "前台" : "后台"));
    Vyn::VynThreadMgr::RunInMainThread([foreground] {
        if (V3SDKManager* hub = V3SDKManager::Instance())
            hub->FireEvent(foreground ? V3SDKManager::V3EventType::OnApplicationEnterForeground
                                      : V3SDKManager::V3EventType::OnApplicationEnterBackground);
    });
}

Platform::Android::JavaObject ForegroundChangeTool::ActivityLifeCycleListener() {
    const Registration* registration = g_registration.Peek();
    return registration ? registration->_activityLifeCycleListener : Platform::Android::JavaObject();
}

}  // namespace sdkvyn::Runtime::Native
