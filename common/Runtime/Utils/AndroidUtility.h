// Qor::Android::AndroidUtility: the calls into the framework's Android-side helper class
// (manifest meta-data, emulator and baseband queries, strict mode) and the app's current activity.
// Off Android every call answers its fallback without touching the bridge. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/android/JavaObject.h"

namespace Qor::Android {

class AndroidUtility {
public:
    // The Java name of the helper class each call opens and releases.
    static constexpr const char* kJavaClass = "com.qor.android.AndroidUtility";

    // The player's current activity; a null handle off Android. Bridge failures propagate.
    static Platform::Android::JavaObject GetCurrentActivity();

    // The manifest meta-data string under `key`, or nullopt when the call fails or the Android
    // side has none. A failure to fetch the activity propagates.
    static std::optional<std::string> GetStringFromMetaData(const std::string& key);
    // The manifest meta-data integer under `key`, or 0 when the call fails.
    static std::int32_t GetIntFromMetaData(const std::string& key);

    // The baseband version, or "" (with an engine error line) when the call fails.
    static std::string GetBaseBandVersion();
    // Whether the device is an emulator; false (with an engine error line) when the call fails.
    static bool IsEmulator();

    // Switches on the platform's strict-mode checks; false when the call fails.
    static bool OpenStrictMode(bool log);
    // The strict-mode violations collected so far, or nullopt when the call fails.
    static std::optional<std::string> PollStrictExceptionLog();
};

}  // namespace Qor::Android
