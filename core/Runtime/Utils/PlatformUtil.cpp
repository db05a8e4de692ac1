#include "core/Runtime/Utils/PlatformUtil.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "common/Runtime/Utils/AndroidUtility.h"
#include "host/base/Culture.h"
#include "host/base/FormatError.h"
#include "host/base/Log.h"
#include "host/base/NumberParse.h"
#include "host/base/Text.h"
#include "host/device/PlatformKind.h"
#include "host/device/Reachability.h"
#include "host/device/SystemInfo.h"
#include "host/loop/EngineLocal.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"
#include "services/Runtime/Foundation/Foundation.h"

namespace Qor {

using Platform::Android::JavaClass;
using Platform::Android::JavaObject;

namespace {

constexpr const char* kPcFeature = "com.google.android.play.feature.HPE_EXPERIENCE";
constexpr const char* kArcFeature = "org.chromium.arc";
constexpr const char* kCpuInfoFile = "/proc/cpuinfo";
constexpr std::int32_t kPermissionGranted = 0;
// The request code of our permission requests; nothing listens for their answers, the routine
// asks again every frame instead.
constexpr std::int32_t kPermissionRequestCode = 0;

// Asks the current activity's package manager for each feature in turn; the first one present
// answers true. The handles go with their scope, also when a call fails.
template <typename... Features>
bool HasAnySystemFeature(Features... features) {
    const JavaObject activity = Android::AndroidUtility::GetCurrentActivity();
    const JavaObject packageManager = activity.Call<JavaObject>("getPackageManager");
    return (... || packageManager.Call<bool>("hasSystemFeature", std::string(features)));
}

// A number as the current culture writes it: white space around it, group separators in its
// whole part and the culture's decimal separator. Anything else throws Host::FormatError.
float ParseInCurrentCulture(std::string_view reading) {
    const auto culture = Host::Culture::Current();
    const std::string text = Host::TextUtil::Trim(reading);
    const std::string& decimal = culture->DecimalSeparator;
    const std::size_t point = decimal.empty() ? std::string::npos : text.find(decimal);
    std::string whole = text.substr(0, point);
    if (!culture->GroupSeparator.empty()) whole = Host::TextUtil::Replace(whole, culture->GroupSeparator, "");
    const std::string invariant =
        point == std::string::npos ? whole : whole + "." + text.substr(point + decimal.size());
    float value = 0.0f;
    if (!Host::TryParse(invariant, value)) {
        throw Host::FormatError("Input string was not in a correct format: \"" + std::string(reading) + "\"");
    }
    return value;
}

// The text after the last ':' of the last line that starts with "Hardware" (any case), trimmed;
// none without such a line.
std::optional<std::string> HardwareOf(const std::string& cpuInfo) {
    std::optional<std::string> hardware;
    for (const auto& line : Host::TextUtil::Split(cpuInfo, U'\n')) {
        if (!Host::TextUtil::StartsWith(line, "Hardware", Host::TextUtil::StringComparison::OrdinalIgnoreCase))
            continue;
        const std::size_t colon = line.rfind(':');
        hardware = Host::TextUtil::Trim(colon == std::string::npos ? std::string_view(line)
                                                                   : std::string_view(line).substr(colon + 1));
    }
    return hardware;
}

bool IsPermissionGranted(const std::string& permission) {
    // Off Android no permission system guards anything.
    if (!Host::Platform::IsAndroid()) return true;
    JavaObject activity = Android::AndroidUtility::GetCurrentActivity();
    return activity.Call<std::int32_t>("checkSelfPermission", permission) == kPermissionGranted;
}

void AskForPermission(const std::string& permission) {
    if (!Host::Platform::IsAndroid()) return;
    JavaObject activity = Android::AndroidUtility::GetCurrentActivity();
    activity.Call("requestPermissions", std::vector<std::string>{permission}, kPermissionRequestCode);
}

void KillOwnProcess() {
    JavaClass process("android.os.Process");
    process.CallStatic("killProcess", process.CallStatic<std::int32_t>("myPid"));
}

// What one host learnt of the device.
struct Caches {
    explicit Caches(Host::EngineContext&) {}
    std::string m_CpuInfoHardware;
    std::optional<bool> m_IsVaruveVO;
    std::optional<bool> m_IsVaruveVOSimulator;
};
Host::EngineLocal<Caches> g_caches;

// The host's cached answer, asked for once; asked every time without a host.
template <typename Ask>
bool Cached(std::optional<bool> Caches::*answer, Ask ask) {
    Caches* caches = g_caches.Get();
    if (!caches) return ask();
    std::optional<bool>& cached = caches->*answer;
    if (!cached) cached = ask();
    return *cached;
}

}  // namespace

bool PlatformUtil::IsVaruveVO() {
    if (!Host::Platform::IsAndroid()) return false;
    return Cached(&Caches::m_IsVaruveVO, [] { return HasAnySystemFeature(kPcFeature, kArcFeature); });
}

bool PlatformUtil::IsVaruveVOSimulator() {
    if (!Host::Platform::IsAndroid()) return false;
    return Cached(&Caches::m_IsVaruveVOSimulator, [] { return HasAnySystemFeature(kPcFeature); });
}

// The editor kind is the development editor on every desktop system; LinuxDesktop and
// WindowsPlayer are built players, which are neither editors nor phones and so answer "".
std::string PlatformUtil::GetPlatformName() {
    switch (Host::Platform::Kind()) {
        case Host::PlatformKind::Editor: return "ENGREL";
        case Host::PlatformKind::IPhone: return "IOS";
        case Host::PlatformKind::Android: return "ANDROID";
        default: return "";
    }
}

int PlatformUtil::GetPublishChannelCode() {
    switch (Host::Platform::Kind()) {
        case Host::PlatformKind::IPhone: return 1;
        case Host::PlatformKind::Android: return 2;
        default: return 0;
    }
}

std::string PlatformUtil::GetNetworkType() {
    switch (Host::Reachability::Current()) {
        case Host::NetworkReachability::ReachableViaCarrierDataNetwork: return "wwan";
        case Host::NetworkReachability::ReachableViaLocalAreaNetwork: return "wifi";
        default: return "";
    }
}

float PlatformUtil::GetCPUTemperature() {
    const std::vector<std::string> readings = Vyn::Foundation::GetCPUTemperature();
    if (readings.empty()) return -1.0f;
    // Devices write degrees, millidegrees or fractions of a hundred degrees.
    const float t = ParseInCurrentCulture(readings.front());
    if (t < 1.0f) return t * 1000.0f;
    if (t > 100.0f) return t * 0.001f;
    return t;
}

float PlatformUtil::GetBatteryTemperature() {
    return static_cast<float>(Vyn::Foundation::GetBatteryTemperature());
}

float PlatformUtil::GetTotalMemorySize() {
    return static_cast<float>(Vyn::Foundation::GetMemorySize());
}

float PlatformUtil::GetUnusedMemory() {
    return static_cast<float>(Vyn::Foundation::GetUnusedMemory());
}

float PlatformUtil::GetCurrentAppUsedMemory() {
    return static_cast<float>(Vyn::Foundation::GetCurrentAppUsedMemory());
}

std::string PlatformUtil::GetCpuHardware() {
    Caches* caches = g_caches.Get();
    if (caches && !caches->m_CpuInfoHardware.empty()) return caches->m_CpuInfoHardware;
    std::string hardware;
    std::string error;
    if (const auto cpuInfo = Host::SystemInfo::ReadDeviceFile(kCpuInfoFile, 1u << 20, &error)) {
        hardware = HardwareOf(*cpuInfo).value_or(Host::SystemInfo::ProcessorType());
    } else {
        if (D* d = D::I()) {
            DExtensions::Warning(*d, "[PlatformUtil] Read '/proc/cpuinfo' failed, e = " + error, "GetCpuHardware");
        }
        hardware = Host::SystemInfo::ProcessorType();
    }
    if (caches) caches->m_CpuInfoHardware = hardware;
    return hardware;
}

Host::Routine PlatformUtil::RequestPermission(std::string permission) {
    AskForPermission(permission);
    while (!IsPermissionGranted(permission)) co_yield Host::WaitForEndOfFrame{};
}

void PlatformUtil::RestartApp() {
    if (!Host::Platform::IsAndroid()) return;
    JavaObject activity = Android::AndroidUtility::GetCurrentActivity();
    const auto packageName = activity.Call<std::string>("getPackageName");
    JavaObject intent =
        activity.Call<JavaObject>("getPackageManager").Call<JavaObject>("getLaunchIntentForPackage", packageName);
    intent.Call<JavaObject>("setFlags", 0x20000000);
    JavaClass pendingIntentClass("android.app.PendingIntent");
    JavaObject pendingIntent = pendingIntentClass.CallStatic<JavaObject>("getActivity", activity, 0, intent, 0x8000000);
    const auto now = JavaClass("java.lang.System").CallStatic<std::int64_t>("currentTimeMillis");
    activity.Call<JavaObject>("getSystemService", "alarm").Call("set", 1, now + 1000, pendingIntent);
    // The time and the delay are written one after the other, as the line has always read.
    Host::Log::Error("alarm_manager set time " + std::to_string(now) + "1000");
    activity.Call("finish");
    KillOwnProcess();
}

void PlatformUtil::RestartGame() {
    if (!Host::Platform::IsAndroid()) return;
    JavaObject activity = Android::AndroidUtility::GetCurrentActivity();
    JavaObject intent("android.content.Intent", activity, activity.Call<JavaClass>("getClass"));
    JavaObject component = intent.Call<JavaObject>("getComponent");
    JavaObject restart =
        JavaClass("android.content.Intent").CallStatic<JavaObject>("makeRestartActivityTask", component);
    activity.Call("startActivity", restart);
    JavaClass("java.lang.System").CallStatic("exit", 0);
}

void PlatformUtil::QuitGame() {
    if (!Host::Platform::IsAndroid()) return;
    KillOwnProcess();
}

void PlatformUtil::ResetCaches() {
    Caches* caches = g_caches.Peek();
    if (!caches) return;
    caches->m_CpuInfoHardware.clear();
    caches->m_IsVaruveVO.reset();
    caches->m_IsVaruveVOSimulator.reset();
}

}  // namespace Qor
