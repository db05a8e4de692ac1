// Platform::Android::VynDebug: the services client's Android debug class, com.vyn.sdk.debug.Debug,
// as a stand-in: setDebugListener keeps the one listener (a later one replaces it), and Emit
// hands a line to it as the Android side would, on the Android thread. Any thread.
#pragma once

#include <string>

namespace Platform::Android {

inline constexpr const char* kVynDebugClass = "com.vyn.sdk.debug.Debug";
inline constexpr const char* kVynDebugListener = "com.vyn.sdk.debug.IDebugListener";

class VynDebug {
public:
    // Calls onLog(line) of the registered listener on the Android thread; nothing without one.
    static void Emit(std::string line);
    // Whether a listener is registered.
    static bool HasListener();
};

}  // namespace Platform::Android
