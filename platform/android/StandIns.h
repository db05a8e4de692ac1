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
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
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
    // The other packages installed beside the app (getInstalledPackages lists them and the app).
    std::vector<std::string> installedPackages{};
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

    // The device facts the services client reads: the "android_id" setting (none: null), the
    // build's release, the first configured locale's country, the status bar's dimension
    // (identifier 0: none), the display's rotation (0 to 3), the launch intent's data URI ("": none),
    // the telephony network type, Google Play services' availability code (0: available) and the
    // battery intent's extras.
    std::optional<std::string> androidId = "a1b2c3d4e5f60718";
    std::string osRelease = "11";
    std::string localeCountry = "US";
    std::int32_t statusBarHeightId = 0x1050000;
    std::int32_t statusBarHeight = 63;
    std::int32_t displayRotation = 0;
    std::string launchUri;
    std::int32_t networkType = 13;
    std::int32_t playServicesCode = 0;
    // Whether that code is a problem the user can solve (an update to install): the error dialog
    // Google Play services offers for it is then asked for and shown.
    bool playServicesResolvable = false;
    std::int32_t batteryLevel = 80;
    std::int32_t batteryScale = 100;
    std::int32_t batteryStatus = 3;
    // The services client's own Android classes: the advertising-id loader's answer (none: it
    // never answers), the VPN test, and the push class's instance id (none: no push instance).
    std::optional<std::string> advertisingId = "";
    bool vpnConnected = false;
    std::optional<std::string> firebaseInstanceId = "fb-instance-0001";
};

struct IntentInfo {
    std::string packageName;
    std::string className;
    std::int32_t flags = 0;
    // A broadcast intent's action and its integer extras (the battery intent's "temperature").
    std::string action{};
    std::map<std::string, std::int32_t> intExtras{};
    // A share intent's MIME type, text extras and the one package it is limited to (setPackage).
    std::string type{};
    std::map<std::string, std::string> stringExtras{};
    std::string package{};
    // A chooser's title and the intent it offers.
    std::string chooserTitle{};
    std::shared_ptr<const IntentInfo> chooserTarget{};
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
    // The Google Play services error dialogs shown: (error code, request code) each.
    std::vector<std::pair<std::int32_t, std::int32_t>> playServicesDialogs;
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
