// sdkvyn::Runtime::Native::ForegroundChangeTool: turns the Android side's foreground and
// background changes into the hub's OnApplicationEnterForeground and OnApplicationEnterBackground
// events. Each host registers it with com.vyn.sdk.activity.ActivityLifecycle from a load hook that
// runs before its first scene. Main thread, except OnForegroundChanged (any thread).
#pragma once

#include <string>

#include "platform/android/JavaObject.h"

namespace sdkvyn::Runtime::Native {

class ForegroundChangeTool {
public:
    static constexpr const char* kActivityLifecycleKey = "ActivityLifecycleKey";

    // The load hook: registers the listener for the host that is starting. Declared once for
    // every host of the process (the app links it whole, so it declares itself).
    static void BootstrapInit();
    // Puts a new foreground listener under "ActivityLifecycleKey" of the Android life-cycle
    // singleton, which it keeps; a failure (no such class off Android) is logged and leaves none.
    static void VynAppDelegateSetCallBack();
    // Logs "进入--------前台" or "进入--------后台" and queues the firing of the matching event,
    // which itself queues the delivery: listeners hear of it at the second pump.
    static void OnForegroundChanged(bool foreground);
    // The Android singleton the listener went to (null before, or when registering failed).
    static Platform::Android::JavaObject ActivityLifeCycleListener();
};

}  // namespace sdkvyn::Runtime::Native
