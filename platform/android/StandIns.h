// Platform::Android::StandIns: what the default stand-in classes answer (settings tests change)
// and what they were asked to do (records tests read): the player activity, package manager,
// manifest meta-data, permissions, intents, alarm service, process exit, vibrator, display, build
// facts, and the memory and battery readings (taken from Host::SystemInfo, so that a
// Host::SystemInfoOverride scripts them). Nothing here really finishes, restarts or kills
// anything. Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "host/base/EnumNames.h"
#include "platform/android/JavaObject.h"

namespace Platform::Android {

// The engine's Android player class: its static "currentActivity" is the app's activity.
inline constexpr const char* kPlayerActivityClass = "com.engrel.player.EngrelPlayerActivity";
// The interface of the listener requestPermissions(String[], int, listener) answers through.
inline constexpr const char* kPermissionResultListener = "com.engrel.player.PermissionResultListener";
inline constexpr std::int32_t kPermissionGranted = 0;
inline constexpr std::int32_t kPermissionDenied = -1;

struct StandInSettings {
    std::string packageName = "com.brask.game";
    // Build facts.
    std::int32_t sdkInt = 30;
    std::string model = "StandIn Phone";
    std::string manufacturer = "StandIn";
    // The default display's real size in pixels.
    std::int32_t displayWidth = 1080;
    std::int32_t displayHeight = 2340;
    // What hasSystemFeature answers true for.
    std::set<std::string> systemFeatures;
    // The manifest meta-data: a string or an integer per key.
    std::map<std::string, std::variant<std::string, std::int32_t>> metaData;
    std::set<std::string> grantedPermissions;
    // What the user answers when asked for a permission not listed in `requestAnswers`.
    bool grantWhenAsked = true;
    std::map<std::string, bool> requestAnswers;
    // getSystemService("vibrator") answers null when absent.
    bool vibratorPresent = true;
    bool hasVibrator = true;
    std::string baseBandVersion;
    bool isEmulator = false;
    std::int32_t pid = 4242;
};

struct IntentInfo {
    std::string packageName;
    std::string className;
    std::int32_t flags = 0;
    // A broadcast intent's action and its integer extras (the battery intent's "temperature").
    std::string action{};
    std::map<std::string, std::int32_t> intExtras{};
};

struct PendingIntentInfo {
    std::int32_t requestCode = 0;
    std::int32_t flags = 0;
    IntentInfo intent;
};

struct AlarmRecord {
    std::int32_t type = 0;
    std::int64_t triggerAtMillis = 0;
    PendingIntentInfo operation;
};

struct VibratorCall {
    enum class Kind { HasVibrator, Vibrate, VibratePattern, Cancel };
    Kind kind = Kind::Vibrate;
    std::int64_t milliseconds = 0;
    std::vector<std::int64_t> pattern{};
    std::int32_t repeat = 0;
    friend bool operator==(const VibratorCall&, const VibratorCall&) = default;
};
HOST_ENUM_NAMES(VibratorCall::Kind, HasVibrator, Vibrate, VibratePattern, Cancel);

struct PermissionRequest {
    std::vector<std::string> permissions;
    std::int32_t requestCode = 0;
};

struct StandInRecords {
    int finishCount = 0;
    std::vector<IntentInfo> startedActivities;
    std::vector<PendingIntentInfo> pendingIntents;
    std::vector<AlarmRecord> alarms;
    std::vector<std::int32_t> killedProcesses;
    std::vector<std::int32_t> exitCodes;
    std::vector<VibratorCall> vibratorCalls;
    std::vector<PermissionRequest> permissionRequests;
    bool strictModeOn = false;
};

class StandIns {
public:
    // Changes the settings under the stand-ins' lock.
    static void Configure(const std::function<void(StandInSettings&)>& edit);
    static StandInSettings Settings();
    static StandInRecords Records();
    // Adds to the records under the lock (the stand-in classes do this).
    static void Record(const std::function<void(StandInRecords&)>& add);
    // The current activity object ("currentActivity" of the player class).
    static JavaObject CurrentActivity();
    // Default settings, empty records, a new activity object.
    static void Reset();
};

}  // namespace Platform::Android
