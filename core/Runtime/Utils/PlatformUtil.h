// Qor::PlatformUtil: questions about the platform and the device (PC or phone, platform name,
// network type, temperatures, memory, processor hardware), restarting or quitting the Android app
// and asking for a permission. Memory and temperatures come from the services client's device
// layer. The cached answers belong to the running host (a new host is a new run of the app and asks
// again); without a host nothing is cached. Main thread; the caches take no lock.
#pragma once

#include <string>

#include "host/routine/Routine.h"

namespace Qor {

class PlatformUtil {
public:
    // On Android: whether the current activity's package manager reports the PC feature
    // ("com.google.android.play.feature.HPE_EXPERIENCE" or "org.chromium.arc"); cached once known.
    // Elsewhere false, not cached. A bridge failure propagates and caches nothing.
    static bool IsVaruveVO();
    // The same with "com.google.android.play.feature.HPE_EXPERIENCE" alone, in its own cache.
    static bool IsVaruveVOSimulator();
    static bool IsPC() { return IsVaruveVO(); }

    // "ENGREL" in the editors, "IOS" on iPhone, "ANDROID" on Android, "" elsewhere.
    static std::string GetPlatformName();
    // 1 on iPhone, 2 on Android, 0 elsewhere.
    static int GetPublishChannelCode();
    // "wwan" through mobile data, "wifi" through a local network, "" when not reachable.
    static std::string GetNetworkType();
    static std::string GetIDFA() { return {}; }
    static std::string GetIDFV() { return {}; }
    static int GetDeviceState() { return 0; }
    static bool IsSimulator() { return false; }

    // Degrees Celsius from the device layer's first CPU reading (-1 without readings); a reading
    // that is not a number throws Host::FormatError to the caller.
    static float GetCPUTemperature();
    static float GetBatteryTemperature();
    // MiB, -1 when unreadable.
    static float GetTotalMemorySize();
    static float GetUnusedMemory();
    static float GetCurrentAppUsedMemory();
    // The text after the last ':' of the last "Hardware" line of /proc/cpuinfo (under the
    // device file root), else the processor type; cached. Never fails: a read failure is a
    // tagged warning.
    static std::string GetCpuHardware();

    // A routine that asks once for the permission and then checks at the end of every frame
    // until it is granted; it does not end while the permission is refused. Off Android nothing
    // guards a permission and it ends at once.
    static Host::Routine RequestPermission(std::string permission);
    // Android only (elsewhere nothing happens): schedule a relaunch through the alarm service,
    // then finish and kill. A bridge failure propagates.
    static void RestartApp();
    // Android only: start the own activity as a new task and exit with code 0.
    static void RestartGame();
    // Android only: kills the app's own process.
    static void QuitGame();

    // Forgets every answer this host cached so far.
    static void ResetCaches();
};

}  // namespace Qor
