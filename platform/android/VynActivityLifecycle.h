// Platform::Android::VynActivityLifecycle: the services client's activity life-cycle class,
// com.vyn.sdk.activity.ActivityLifecycle, as a stand-in: getInstance answers the one object, whose
// put keeps a com.vyn.sdk.activity.OnForegroundChange listener per key (a later one replaces it),
// and ChangeForeground tells the kept listeners of a change as the Android side would, on the
// Android thread. Any thread.
#pragma once

#include <string>
#include <vector>

namespace Platform::Android {

inline constexpr const char* kVynActivityLifecycleClass = "com.vyn.sdk.activity.ActivityLifecycle";
inline constexpr const char* kVynForegroundChangeListener = "com.vyn.sdk.activity.OnForegroundChange";

class VynActivityLifecycle {
public:
    // Calls onForegroundChange(foreground, the current activity) of every kept listener on the
    // Android thread, in key order.
    static void ChangeForeground(bool foreground);
    // The keys under which listeners are kept.
    static std::vector<std::string> Keys();
};

}  // namespace Platform::Android
