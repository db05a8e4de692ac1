/*
 * Answers questions about the device, the application and the display from two sources: the host's
 * own services and Android framework objects reached through the Java bridge. Many queries run as
 * a lambda inside Quiet or Guarded, which turn an exception into a fallback value; the bridge
 * helpers themselves catch nothing and rely on that. The only state kept between calls is
 * DeviceState, with the Google Play switch and the code of the last quality decision. DeviceInfo
 * gathers its texts by calling the other queries, GetDefaultQuality among them, so it also
 * rewrites that code.
 */
#include "services/Runtime/Foundation/Foundation.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/device/AppInfo.h"
#include "host/device/Reachability.h"
#include "host/device/SystemInfo.h"
#include "host/device/SystemLanguage.h"
#include "host/loop/EngineLocal.h"
#include "host/render/Screen.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"
#include "platform/android/StandIns.h"
#include "services/Runtime/Foundation/GraphicsDeviceTable.h"
#include "services/Runtime/Foundation/ZuIso639.h"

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

// The running host's switches of the device queries.
struct DeviceState {
    explicit DeviceState(Host::EngineContext&) {}
    // Built up by GetDefaultQuality: the low bits hold the processor branch (1 to 4), 0x100 or
    // 0x200 the memory finding, bits from 16 up the graphics chip's penalty, and 0x100000 or
    // 0x200000 the graphics memory finding.
    std::uint32_t defaultQualityCheckCode = 0;
    // Holds the inverse of the flag given to ProhibitGooglePlay; while it is true,
    // IsPlayServicesAvailable really asks.
    bool openGooglePlayServices = true;
};
// Users check the pointer for null. Without a state ProhibitGooglePlay changes nothing,
// IsPlayServicesAvailable still asks, and GetDefaultQuality decides without recording its code.
Host::EngineLocal<DeviceState> g_device;

// Call it only inside a catch handler, since it describes the exception being handled there.
// Something thrown that is not a standard exception gets the fixed text.
std::string CaughtText() {
    const auto caught = Host::CaughtException::Current();
    return caught.isStandard ? caught.message : "unknown exception";
}

// Runs `query`; any failure answers `fallback`, silently.
template <typename R, typename Query>
R Quiet(R fallback, Query&& query) {
    try {
        // R is deduced from the fallback alone and the query's result is converted to it. That is
        // why callers pass std::string("-1") or std::int64_t{-1}: a bare "-1" would make R a const
        // char*, which a std::string result cannot become.
        return query();
    } catch (...) {
    }
    return fallback;
}

// Runs `query`; any failure is written to the engine log under the operation's name and answers
// `fallback`.
template <typename R, typename Query>
R Guarded(std::string_view operation, R fallback, Query&& query) {
    try {
        return query();
    } catch (...) {
        Host::Log::Error("ZuFoundation error : " + std::string(operation) + " error -> " + CaughtText());
    }
    return fallback;
}

// Starting point of the other bridge helpers. It reads the static field anew at each call, so no
// activity reference is held between queries.
JavaObject CurrentActivity() {
    return JavaClass(Platform::Android::kPlayerActivityClass).GetStatic<JavaObject>("currentActivity");
}

JavaObject ActivityManager() {
    return CurrentActivity().Call<JavaObject>("getSystemService", "activity");
}

// A MemoryInfo record filled by the activity manager.
JavaObject MemoryInfo() {
    // The order matters: a new record holds zeros until getMemoryInfo writes into it, so its
    // fields may be read only afterwards.
    JavaObject info("android.app.ActivityManager$MemoryInfo");
    ActivityManager().Call("getMemoryInfo", info);
    return info;
}

// The sticky battery broadcast: registering no receiver answers the last one.
JavaObject BatteryIntent() {
    JavaObject filter("android.content.IntentFilter", kBatteryChanged);
    return CurrentActivity().Call<JavaObject>("registerReceiver", nullptr, filter);
}

// An extra the intent lacks reads as 0, which a caller cannot tell from a reported 0. GetBattery
// relies on this to reject a missing scale.
std::int32_t BatteryExtra(const JavaObject& intent, const char* name) {
    return intent.Call<std::int32_t>("getIntExtra", name, 0);
}

// The wide parameter lets int and 64-bit readings share one helper.
std::string Decimal(long long value) {
    return std::to_string(value);
}

}  // namespace

// --- Platform and application ---------------------------------------------------------------

Host::PlatformKind Foundation::Platform() {
    return Host::Platform::Kind();
}

std::string Foundation::PlatformName() {
    switch (Host::Platform::Kind()) {
        case Host::PlatformKind::Android: return "ANDROID";
        case Host::PlatformKind::IPhone: return "IOS";
        case Host::PlatformKind::WindowsPlayer: return "Windows";
        default: return "";
    }
}

std::string Foundation::BundleIdentifier() {
    return Quiet(std::string(), [] { return Host::AppInfo::Identifier(); });
}

std::string Foundation::AppVersion() {
    return Quiet(std::string(), [] { return Host::AppInfo::Version(); });
}

std::string Foundation::OSVersion() {
    return Quiet(std::string(), [] { return JavaClass("android.os.Build$VERSION").GetStatic<std::string>("RELEASE"); });
}

std::string Foundation::DeviceName() {
    return Quiet(std::string(), [] { return Host::SystemInfo::DeviceName(); });
}

std::string Foundation::GetDeviceModel() {
    return Quiet(std::string(), [] { return Host::SystemInfo::DeviceModel(); });
}

std::string Foundation::GetOperatingSystem() {
    return Quiet(std::string(), [] { return Host::SystemInfo::OperatingSystem(); });
}

std::string Foundation::GetProcessorType() {
    return Quiet(std::string(), [] { return Host::SystemInfo::ProcessorType(); });
}

// A failed query answers "", not "0", because the conversion to text happens inside the guarded
// lambda. The frequency and graphics memory queries work the same way.
std::string Foundation::GetProcessorCount() {
    return Quiet(std::string(), [] { return Decimal(Host::SystemInfo::ProcessorCount()); });
}

std::string Foundation::GetProcessorFrequency() {
    return Quiet(std::string(), [] { return Decimal(Host::SystemInfo::ProcessorFrequency()); });
}

std::string Foundation::GetGPUName() {
    return Quiet(std::string(), [] { return Host::SystemInfo::GraphicsDeviceName(); });
}

std::string Foundation::GetGPUType() {
    return Quiet(std::string(), [] { return Host::SystemInfo::GraphicsDeviceType(); });
}

std::string Foundation::GetGPUMemorySize() {
    return Quiet(std::string(), [] { return Decimal(Host::SystemInfo::GraphicsMemorySize()); });
}

std::string Foundation::GraphicsDeviceVersion() {
    return Quiet(std::string(), [] { return Host::SystemInfo::GraphicsDeviceVersion(); });
}

std::string Foundation::GetAndroidManufacturer() {
    return Quiet(std::string(), [] { return JavaClass("android.os.Build").GetStatic<std::string>("MANUFACTURER"); });
}

std::string Foundation::GetURLScheme() {
    return Quiet(std::string(), [] {
        return CurrentActivity()
            .Call<JavaObject>("getIntent")
            .Call<JavaObject>("getData")
            .Call<std::string>("toString");
    });
}

std::string Foundation::LocaleCountryCode() {
    return Quiet(std::string(), [] {
        const auto sdk = JavaClass("android.os.Build$VERSION").GetStatic<std::int32_t>("SDK_INT");
        const auto configuration =
            CurrentActivity().Call<JavaObject>("getResources").Call<JavaObject>("getConfiguration");
        // The locale list exists from API level 24 on.
        const auto locale = sdk >= 24 ? configuration.Call<JavaObject>("getLocales").Call<JavaObject>("get", 0)
                                      : configuration.Get<JavaObject>("locale");
        // A locale that names only a language has an empty country, so "" can also be a successful
        // answer.
        return locale.Call<std::string>("getCountry");
    });
}

std::string Foundation::LocaleLanguageCode() {
    try {
        // There are two ways to "en": a language without a code takes it here silently, while an
        // exception takes it below after a warning.
        return ZuIso639::Code(Host::Language::System()).value_or("en");
    } catch (...) {
        Host::Log::Warning("Exception get local language code.e=" + CaughtText());
    }
    return "en";
}

// --- Memory, battery and temperature ----------------------------------------------------------

std::int64_t Foundation::GetMemorySize() {
    if (!Host::Platform::IsAndroid()) return Host::SystemInfo::TotalMemory();
    // The division drops the remainder: 3900000000 bytes answer 3719. The fallback of -1 matters
    // to GetDefaultQuality, which treats values of 0 or less as unknown memory.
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
        // Calling front() on an empty vector is undefined behaviour. The throw stays inside
        // Guarded, which logs this text and answers -1.
        if (records.empty()) throw std::out_of_range("no memory record for process " + std::to_string(pid));
        // KiB.
        return records.front().Call<std::int32_t>("getTotalPrivateDirty") / 1024;
    });
}

double Foundation::GetBatteryTemperature() {
    if (!Host::Platform::IsAndroid()) return Host::SystemInfo::BatteryTemperature();
    // The cast comes after the division, so a raw reading of 287 answers 28.0 and not 28.7.
    return Guarded("GetBatteryTemperature", -1.0, [] {
        // Tenths of a degree, divided as integers: whole degrees.
        return static_cast<double>(BatteryExtra(BatteryIntent(), "temperature") / 10);
    });
}

double Foundation::GetBattery() {
    // This host knows no charge of its own.
    if (!Host::Platform::IsAndroid()) return -1.0;
    return Guarded("GetBattery", -1.0, [] {
        // Level and scale are read from one intent so that both belong to the same broadcast. A
        // level of 45 on a scale of 100 answers 0.45.
        const auto intent = BatteryIntent();
        const auto level = BatteryExtra(intent, "level");
        const auto scale = BatteryExtra(intent, "scale");
        // A fraction: dividing the two whole readings as integers would give 0 below a full charge.
        if (scale == 0) throw std::domain_error("the battery reports a scale of 0");
        return static_cast<double>(level) / static_cast<double>(scale);
    });
}

int Foundation::GetBatteryStatus() {
    if (!Host::Platform::IsAndroid()) return -1;
    return Guarded("GetBatteryStatus", -1, [] { return static_cast<int>(BatteryExtra(BatteryIntent(), "status")); });
}

std::vector<std::string> Foundation::GetCPUTemperature() {
    std::vector<std::string> readings;
    // Files that cannot be read or whose first line is empty leave no gap, so a reading's position
    // in the result does not tell which file it came from.
    for (const char* file : kCpuThermalFiles) {
        const auto text = Host::SystemInfo::ReadDeviceFile(file, kThermalReadLimit);
        if (!text) continue;
        // Without a newline find answers npos, and substr then takes the whole text. "45000\r\n"
        // becomes "45000" once the carriage return is dropped below.
        std::string line = text->substr(0, text->find('\n'));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) readings.push_back(std::move(line));
    }
    return readings;
}

// --- Network, VPN and screen ------------------------------------------------------------------

int Foundation::CurrentNetworkReachability() {
    // A failed query answers the same 0 as having no network, so CurrentNetworkName then gives ""
    // and GetNetworkState "NoNetwork".
    return Quiet(0, [] { return static_cast<int>(Host::Reachability::Current()); });
}

std::string Foundation::CurrentNetworkName() {
    switch (CurrentNetworkReachability()) {
        case 1: return "wwan";
        case 2: return "wifi";
        default: return "";
    }
}

std::string Foundation::GetNetworkState() {
    switch (CurrentNetworkReachability()) {
        case 2: return "WIFI";
        case 0: return "NoNetwork";
        default: break;
    }
    // Reached for 1 and for values other than 0 and 2. The telephony constant is passed on as a
    // number, so LTE, constant 13, answers "13".
    return Quiet(std::string("-1"), [] {
        return Decimal(
            CurrentActivity().Call<JavaObject>("getSystemService", "phone").Call<std::int32_t>("getNetworkType"));
    });
}

Foundation::VPNConnectState Foundation::IsVPNConnected() {
    try {
        const bool connected =
            JavaClass("com.vyn.sdk.utils.VynNetworkUtil").CallStatic<bool>("isVPNConnected", CurrentActivity());
        return connected ? VPNConnectState::Connected : VPNConnectState::Disconnected;
    } catch (...) {
        // Has its own handler instead of Guarded so that the failure is logged as a warning.
        // Disconnected therefore also covers a status that could not be determined.
        Host::Log::Warning("Android VPN status check failed: " + CaughtText());
    }
    return VPNConnectState::Disconnected;
}

int Foundation::ScreenWidth() {
    return Host::Screen::width();
}

int Foundation::ScreenHeight() {
    return Host::Screen::height();
}

Host::Rect Foundation::ScreenSafeArea() {
    return Quiet(Host::Rect(), [] { return Host::Screen::safeArea(); });
}

float Foundation::ScreenSafeAreaMinX() {
    return Host::Screen::safeArea().x;
}

float Foundation::ScreenSafeAreaMinY() {
    return Host::Screen::safeArea().y;
}

float Foundation::ScreenSafeAreaMaxX() {
    // One copy of the rectangle supplies both terms, so origin and size match even if the safe
    // area changes between calls. An x of 100 and a width of 2200 give 2300.
    const Host::Rect area = Host::Screen::safeArea();
    return area.x + area.width;
}

float Foundation::ScreenSafeAreaMaxY() {
    const Host::Rect area = Host::Screen::safeArea();
    return area.y + area.height;
}

int Foundation::CurrentScreenOrientation() {
    return Quiet(1, [] { return static_cast<int>(Host::Screen::orientation()); });
}

int Foundation::GetAndroidStatusBarHeight() {
    return Quiet(0, [] {
        const auto resources = CurrentActivity().Call<JavaObject>("getResources");
        const auto id = resources.Call<std::int32_t>("getIdentifier", "status_bar_height", "dimen", "android");
        // getIdentifier answers 0 for a name it does not find, and asking for the size of resource
        // 0 would raise a Java exception.
        return id > 0 ? resources.Call<std::int32_t>("getDimensionPixelSize", id) : 0;
    });
}

Foundation::AndroidScreenAngle Foundation::GetAndroidScreenAngle() {
    return Quiet(AndroidScreenAngle::Angle_0, [] {
        const auto rotation = CurrentActivity()
                                  .Call<JavaObject>("getSystemService", "window")
                                  .Call<JavaObject>("getDefaultDisplay")
                                  .Call<std::int32_t>("getRotation");
        // The enumerators equal Android's rotation constants, so 3 casts directly to Angle_270.
        // The range check keeps other numbers from becoming an unnamed enum value.
        if (rotation < 0 || rotation > 3) return AndroidScreenAngle::Angle_0;
        return static_cast<AndroidScreenAngle>(rotation);
    });
}

// --- Google Play services, device JSON, render quality ----------------------------------------

void Foundation::ProhibitGooglePlay(bool flag) {
    if (DeviceState* state = g_device.Get()) state->openGooglePlayServices = !flag;
}

bool Foundation::IsPlayServicesAvailable() {
    const DeviceState* state = g_device.Get();
    // A prohibition answers false before Google's library is touched.
    if (state && !state->openGooglePlayServices) return false;
    return Quiet(false, [] {
        const auto availability =
            JavaClass("com.google.android.gms.common.GoogleApiAvailability").CallStatic<JavaObject>("getInstance");
        // 0 is the library's success code; its other codes, such as a missing or outdated
        // installation, count as unavailable.
        return availability.Call<std::int32_t>("isGooglePlayServicesAvailable", CurrentActivity()) == 0;
    });
}

std::string Foundation::DeviceInfo() {
    // The ordered variant keeps keys in the order they are inserted, where plain nlohmann::json
    // would sort them. The order of the assignments below is thus the order in the text.
    nlohmann::ordered_json info;
    info["model"] = GetDeviceModel();
    info["memory"] = Decimal(GetMemorySize());
    info["os"] = GetOperatingSystem();
    info["CPUCou"] = GetProcessorCount();
    info["CPUFre"] = GetProcessorFrequency();
    info["CPUTyp"] = GetProcessorType();
    info["GPUNam"] = GetGPUName();
    info["GPUMem"] = GetGPUMemorySize();
    info["GPUTyp"] = GetGPUType();
    info["GPUVersion"] = GraphicsDeviceVersion();
    // Runs a new decision, which replaces the value DefaultQualityCheckCode answers.
    info["GameDefaultQuality"] = Host::Format("{0}", GetDefaultQuality());
    info["network"] = GetNetworkState();
    // Texts from the device are not trusted to be UTF-8.
    return info.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The processor sets a starting level, a listed graphics chip subtracts its penalty, and graphics
// memory caps the rest. Eight processors at 2800 with 6000 MiB start at level 2 with code 4; a
// penalty of 1 gives level 1 and 0x10004; graphics memory of 1000 caps at 1 and gives 0x210004, so
// the answer is MediumQuality.
Foundation::RenderQuality Foundation::GetDefaultQuality() {
    DeviceState* state = g_device.Get();
    std::uint32_t scratch = 0;
    // The local stands in when there is no state, so the decision below runs the same either way
    // and only its code is lost.
    std::uint32_t& code = state ? state->defaultQualityCheckCode : scratch;
    // Later steps add to the code, so bits of the previous decision must be cleared first.
    code = 0;
    try {
        // Fewer than four processors settle it alone: the code stays 1 and neither memory nor
        // graphics is looked at.
        if (Host::SystemInfo::ProcessorCount() < 4) {
            code = 1;
            return RenderQuality::LowQuality;
        }
        const int frequency = Host::SystemInfo::ProcessorFrequency();
        int level = 2;
        bool checkGraphics = true;
        // The result is already LowQuality here, but the function goes on to the memory check so
        // that its finding still enters the code. Only the graphics steps are skipped.
        if (frequency <= 1800) {
            code = 2;
            level = 0;
            checkGraphics = false;
        } else if (frequency <= 2200) {
            code = 3;
            level = 1;
        } else {
            code = 4;
        }
        // GetMemorySize handles its own bridge failure on Android and answers -1. Unknown memory
        // is noted in the code but does not lower the level.
        const std::int64_t memory = GetMemorySize();
        if (memory <= 0) {
            code += 0x100;
        } else if (memory <= 1000) {
            code += 0x200;
            return RenderQuality::LowQuality;
        }
        if (!checkGraphics) return RenderQuality::LowQuality;
        const auto* chip = GraphicsDeviceTable::Find(Host::SystemInfo::GraphicsDeviceName());
        // A chip the table does not list gives a null pointer and costs nothing.
        if (chip && chip->penalty > 0) {
            // A penalty of up to 15 stays in bits 16 to 19, below the graphics memory flags in
            // bits 20 and 21.
            code += static_cast<std::uint32_t>(chip->penalty) << 16;
            level -= chip->penalty;
        }
        const int graphicsMemory = Host::SystemInfo::GraphicsMemorySize();
        // These steps cap the level rather than subtract from it, so a level the penalty has
        // already pushed lower stays as it is.
        if (graphicsMemory <= 512) {
            code += 0x100000;
            level = std::min(level, 0);
        } else if (graphicsMemory <= 1024) {
            code += 0x200000;
            level = std::min(level, 1);
        }
        // A penalty larger than the starting level leaves a negative number, for example 1 - 2 =
        // -1, which must not reach the cast.
        if (level < 0) return RenderQuality::LowQuality;
        return static_cast<RenderQuality>(std::min(level, 2));
    } catch (...) {
        // The code keeps what the decision had reached.
    }
    // Reached only after an exception, since each path through the try block that completes
    // returns.
    return RenderQuality::HighQuality;
}

std::uint32_t Foundation::DefaultQualityCheckCode() {
    const DeviceState* state = g_device.Peek();
    // 0 can mean that there is no state, that no decision has run, or that the last one failed
    // before its first processor branch.
    return state ? state->defaultQualityCheckCode : 0;
}

}  // namespace Vyn
