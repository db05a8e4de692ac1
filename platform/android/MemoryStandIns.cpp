// The activity manager's memory readings and the sticky battery broadcast, answered from
// Host::SystemInfo (this machine's values, or a test's Host::SystemInfoOverride) as a phone would
// report them: bytes for the device's memory, KiB for a process, tenths of a degree for the battery.
#include <cmath>

#include "host/device/SystemInfo.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/StandIns.h"

namespace Platform::Android {

namespace {

constexpr std::int64_t kBytesPerMiB = 1048576;
constexpr const char* kBatteryChanged = "android.intent.action.BATTERY_CHANGED";

StandInClass ActivityManager() {
    using T = Type;
    StandInClass c(kActivityManagerClass);
    // Fills the MemoryInfo record it is given, as Android does.
    c.Method("getMemoryInfo", {T::Object}, T::Void, [](const Invocation& call) -> Value {
        auto info = RequiredObject(call, 0);
        info.Set("totalMem", Host::SystemInfo::TotalMemory() * kBytesPerMiB);
        info.Set("availMem", Host::SystemInfo::AvailableMemory() * kBytesPerMiB);
        return {};
    });
    // One record per asked process id; only the app's own process has memory to report.
    c.Method("getProcessMemoryInfo", {T::IntArray}, T::ObjectArray, [](const Invocation& call) -> Value {
        const std::int32_t ownPid = StandIns::Settings().pid;
        std::vector<ObjectRef> records;
        for (std::int32_t pid : call.Arg<std::vector<std::int32_t>>(0)) {
            const std::int32_t kib = pid == ownPid ? Host::SystemInfo::AppPrivateDirtyMemory() * 1024 : 0;
            records.push_back(JavaObject::Make("android.os.Debug$MemoryInfo", kib).Ref());
        }
        return records;
    });
    return c;
}

StandInClass MemoryInfo() {
    StandInClass c("android.app.ActivityManager$MemoryInfo");
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    c.Field("totalMem", Type::Long);
    c.Field("availMem", Type::Long);
    return c;
}

StandInClass DebugMemoryInfo() {
    StandInClass c("android.os.Debug$MemoryInfo");
    c.Constructor({}, [](const Invocation& call) -> Value {
        call.self.Ref()->state = std::int32_t{0};
        return {};
    });
    c.Method("getTotalPrivateDirty", {}, Type::Int, [](const Invocation& call) -> Value {
        const auto* kib = call.self.State<std::int32_t>();
        return kib ? *kib : 0;
    });
    return c;
}

StandInClass IntentFilter() {
    StandInClass c("android.content.IntentFilter");
    c.Constructor({Type::String}, [](const Invocation& call) -> Value {
        call.self.Ref()->state = call.Arg<std::string>(0);
        return {};
    });
    return c;
}

}  // namespace

Value StickyBroadcast(const std::string& action) {
    if (action != kBatteryChanged) return std::monostate{};
    // A device without a battery has never sent the broadcast.
    const double celsius = Host::SystemInfo::BatteryTemperature();
    if (celsius == -1.0) return std::monostate{};
    IntentInfo intent;
    intent.action = action;
    intent.intExtras["temperature"] = static_cast<std::int32_t>(std::lround(celsius * 10.0));
    const StandInSettings settings = StandIns::Settings();
    intent.intExtras["level"] = settings.batteryLevel;
    intent.intExtras["scale"] = settings.batteryScale;
    intent.intExtras["status"] = settings.batteryStatus;
    return JavaObject::Make("android.content.Intent", std::move(intent)).Ref();
}

std::vector<StandInClass> MemoryStandInClasses() {
    return {ActivityManager(), MemoryInfo(), DebugMemoryInfo(), IntentFilter()};
}

}  // namespace Platform::Android
