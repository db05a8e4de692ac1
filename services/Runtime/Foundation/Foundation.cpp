#include "services/Runtime/Foundation/Foundation.h"

#include <exception>
#include <stdexcept>
#include <string_view>

#include "host/base/CaughtException.h"
#include "host/base/Log.h"
#include "host/device/PlatformKind.h"
#include "host/device/SystemInfo.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"
#include "platform/android/StandIns.h"

namespace Vyn {

using Platform::Android::JavaClass;
using Platform::Android::JavaObject;

namespace {

constexpr std::int64_t kBytesPerMiB = 1048576;
constexpr const char* kBatteryChanged = "android.intent.action.BATTERY_CHANGED";
// The thermal files devices are known to keep their CPU temperature in, in the order they are asked.
constexpr const char* kCpuThermalFiles[] = {
    "/sys/devices/system/cpu/cpu0/cpufreq/cpu_temp",
    "/sys/devices/system/cpu/cpu0/cpufreq/FakeShmoo_cpu_temp",
    "/sys/class/thermal/thermal_zone1/temp",
    "/sys/class/i2c-adapter/i2c-4/4-004c/temperature",
    "/sys/devices/platform/tegra-i2c.3/i2c-4/4-004c/temperature",
    "/sys/devices/platform/omap/omap_temp_sensor.0/temperature",
    "/sys/devices/platform/tegra_tmon/temp1_input",
    "/sys/kernel/debug/tegra_thermal/temp_tj",
    "/sys/devices/platform/s5p-tmu/temperature",
    "/sys/class/thermal/thermal_zone0/temp",
    "/sys/devices/virtual/thermal/thermal_zone0/temp",
    "/sys/class/hwmon/hwmon0/device/temp1_input",
    "/sys/devices/virtual/thermal/thermal_zone1/temp",
    "/sys/devices/platform/s5p-tmu/curr_temp",
};
// A temperature file holds one short number; nothing past this is read.
constexpr std::size_t kThermalReadLimit = 4096;

// Runs `query`; any failure is written to the engine log under the operation's name and answers
// `fallback`.
template <typename R, typename Query>
R Guarded(std::string_view operation, R fallback, Query&& query) {
    try {
        return query();
    } catch (...) {
        const auto caught = Host::CaughtException::Current();
        Host::Log::Error("ZuFoundation error : " + std::string(operation) + " error -> " +
                         (caught.isStandard ? caught.message : "unknown exception"));
    }
    return fallback;
}

JavaObject CurrentActivity() {
    return JavaClass(Platform::Android::kPlayerActivityClass).GetStatic<JavaObject>("currentActivity");
}

JavaObject ActivityManager() {
    return CurrentActivity().Call<JavaObject>("getSystemService", "activity");
}

// A MemoryInfo record filled by the activity manager.
JavaObject MemoryInfo() {
    JavaObject info("android.app.ActivityManager$MemoryInfo");
    ActivityManager().Call("getMemoryInfo", info);
    return info;
}

}  // namespace

std::int64_t Foundation::GetMemorySize() {
    if (!Host::Platform::IsAndroid()) return Host::SystemInfo::TotalMemory();
    return Guarded("GetMemorySize", std::int64_t{-1},
                   [] { return MemoryInfo().Get<std::int64_t>("totalMem") / kBytesPerMiB; });
}

std::int64_t Foundation::GetUnusedMemory() {
    if (!Host::Platform::IsAndroid()) return Host::SystemInfo::AvailableMemory();
    return Guarded("GetUnusedMemory", std::int64_t{-1},
                   [] { return MemoryInfo().Get<std::int64_t>("availMem") / kBytesPerMiB; });
}

int Foundation::GetCurrentAppUsedMemory() {
    if (!Host::Platform::IsAndroid()) return Host::SystemInfo::AppPrivateDirtyMemory();
    return Guarded("GetCurrentAppUsedMemory", -1, [] {
        const auto pid = JavaClass("android.os.Process").CallStatic<std::int32_t>("myPid");
        const auto records =
            ActivityManager().Call<std::vector<JavaObject>>("getProcessMemoryInfo", std::vector<std::int32_t>{pid});
        if (records.empty()) throw std::out_of_range("no memory record for process " + std::to_string(pid));
        // KiB.
        return records.front().Call<std::int32_t>("getTotalPrivateDirty") / 1024;
    });
}

double Foundation::GetBatteryTemperature() {
    if (!Host::Platform::IsAndroid()) return Host::SystemInfo::BatteryTemperature();
    return Guarded("GetBatteryTemperature", -1.0, [] {
        // Registering no receiver answers the last sticky broadcast.
        JavaObject filter("android.content.IntentFilter", kBatteryChanged);
        const auto intent = CurrentActivity().Call<JavaObject>("registerReceiver", nullptr, filter);
        // Tenths of a degree, divided as integers: whole degrees.
        return static_cast<double>(intent.Call<std::int32_t>("getIntExtra", "temperature", 0) / 10);
    });
}

std::vector<std::string> Foundation::GetCPUTemperature() {
    std::vector<std::string> readings;
    for (const char* file : kCpuThermalFiles) {
        const auto text = Host::SystemInfo::ReadDeviceFile(file, kThermalReadLimit);
        if (!text) continue;
        std::string line = text->substr(0, text->find('\n'));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) readings.push_back(std::move(line));
    }
    return readings;
}

}  // namespace Vyn
