/*
 * Exercises Foundation's memory and temperature readings against a made-up device.
 * SystemInfoOverride supplies the numbers and StandInScope picks the platform, so the same
 * readings can be taken once straight from the host and once through the Android bridge. The tests
 * then compare the returned values, the bridge's call counts and the logged error lines. The CPU
 * temperature test works differently: it points fileRoot at a temporary folder and builds the
 * sensor files there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/device/SystemInfoOverride.h"
#include "host/testing/HostFixture.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInScope.h"
#include "services/Runtime/Foundation/Foundation.h"

namespace {

using Host::LogType;
using Host::PlatformKind;
using Platform::Android::Bridge;
using Platform::Android::StandInScope;
using Vyn::Foundation;

constexpr const char* kActivityManager = "android.app.ActivityManager";

// The phone this host pretends to be.
Host::SystemInfoValues Phone() {
    // Memory figures are whole MiB, as the getters return them. The temperature has a fraction on
    // purpose: 36.7 comes back intact from the host, but as 36.0 through Android's tenths of a
    // degree.
    Host::SystemInfoValues v;
    v.totalMemory = 3814;
    v.availableMemory = 1207;
    v.appPrivateDirtyMemory = 412;
    v.batteryTemperature = 36.7;
    return v;
}

class FoundationTest : public Host::Testing::HostFixture {};

TEST_F(FoundationTest, OffAndroidTheHostAnswersWithoutTheBridge) {
    StandInScope scope(PlatformKind::LinuxDesktop);
    Host::SystemInfoOverride phone(Phone());
    EXPECT_EQ(Foundation::GetMemorySize(), 3814);
    EXPECT_EQ(Foundation::GetUnusedMemory(), 1207);
    EXPECT_EQ(Foundation::GetCurrentAppUsedMemory(), 412);
    EXPECT_DOUBLE_EQ(Foundation::GetBatteryTemperature(), 36.7);
    // Zero calls prove that the numbers above came from the override and not from a bridge that
    // happens to hold the same values.
    EXPECT_EQ(Bridge::CallCount(kActivityManager, "getMemoryInfo"), 0);
    EXPECT_EQ(logs().Count("ZuFoundation", LogType::Error), 0);
}

TEST_F(FoundationTest, OnAndroidTheActivityManagerAndTheBatteryIntentAnswer) {
    StandInScope scope(PlatformKind::Android);
    Host::SystemInfoOverride phone(Phone());
    EXPECT_EQ(Foundation::GetMemorySize(), 3814);
    EXPECT_EQ(Foundation::GetUnusedMemory(), 1207);
    EXPECT_EQ(Foundation::GetCurrentAppUsedMemory(), 412);
    // 367 tenths of a degree, divided as integers.
    EXPECT_DOUBLE_EQ(Foundation::GetBatteryTemperature(), 36.0);
    // Nothing is cached: every reading crosses the bridge again.
    EXPECT_EQ(Bridge::CallCount(kActivityManager, "getMemoryInfo"), 2);
    // The counts must be checked before the scripted readings below, which call getMemoryInfo
    // twice more.
    EXPECT_EQ(Bridge::CallCount(kActivityManager, "getProcessMemoryInfo"), 1);
    EXPECT_EQ(Bridge::CallCount("android.os.Process", "myPid"), 1);
    EXPECT_EQ(logs().Count("ZuFoundation", LogType::Error), 0);

    // Sizes below a whole MiB truncate.
    Bridge::Script(kActivityManager, "getMemoryInfo", [](const Platform::Android::Invocation& call) {
        auto info = call.Arg<Platform::Android::JavaObject>(0);
        // 2097151 bytes is one byte short of 2 MiB, so integer division by 1048576 gives 1. The
        // method returns nothing; its result travels in the object passed as argument.
        info.Set("totalMem", std::int64_t{2 * 1048576 - 1});
        info.Set("availMem", std::int64_t{1048576});
        return Platform::Android::Value{};
    });
    EXPECT_EQ(Foundation::GetMemorySize(), 1);
    EXPECT_EQ(Foundation::GetUnusedMemory(), 1);
}

TEST_F(FoundationTest, AndroidFailuresAnswerMinusOneWithTheirErrorLine) {
    StandInScope scope(PlatformKind::Android);
    Host::SystemInfoValues noBattery = Phone();
    noBattery.batteryTemperature = -1.0;  // no battery: no sticky broadcast, a null intent
    Host::SystemInfoOverride phone(noBattery);
    Bridge::Throw(kActivityManager, "getMemoryInfo", "java.lang.SecurityException", "denied");
    // With an empty list there is no process entry to read, so the reading fails although the call
    // itself succeeds.
    Bridge::Answer(kActivityManager, "getProcessMemoryInfo", std::vector<Platform::Android::ObjectRef>{});

    EXPECT_EQ(Foundation::GetMemorySize(), -1);
    EXPECT_EQ(Foundation::GetUnusedMemory(), -1);
    EXPECT_EQ(Foundation::GetCurrentAppUsedMemory(), -1);
    EXPECT_DOUBLE_EQ(Foundation::GetBatteryTemperature(), -1.0);

    const auto errors = logs().Messages(LogType::Error);
    // Stops the test here on a wrong count, since the indexing below would run past the end. The
    // entries follow the order of the four getters above.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "ZuFoundation error : GetMemorySize error -> java.lang.SecurityException: denied");
    EXPECT_EQ(errors[1], "ZuFoundation error : GetUnusedMemory error -> java.lang.SecurityException: denied");
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // exception text open.
    EXPECT_EQ(errors[2].rfind("ZuFoundation error : GetCurrentAppUsedMemory error -> ", 0), 0u) << errors[2];
    EXPECT_EQ(errors[3].rfind("ZuFoundation error : GetBatteryTemperature error -> java.lang.NullPointerException", 0),
              0u)
        << errors[3];
}

TEST_F(FoundationTest, CpuTemperatureReadsTheFirstLineOfEachReadableFileInListOrder) {
    const std::string root = TempDir() + "/device";
    // Paths start with a slash and are joined as strings; joining them with the filesystem "/"
    // operator would discard the root. Binary mode keeps "\r\n" exactly as given.
    const auto write = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
        std::ofstream(root + path, std::ios::binary) << text;
    };
    Host::SystemInfoValues fake;
    fake.fileRoot = root;
    Host::SystemInfoOverride scope(fake);
    EXPECT_TRUE(Foundation::GetCPUTemperature().empty());

    write("/sys/class/thermal/thermal_zone0/temp", "45000\n");                                // 10th in the list
    write("/sys/devices/system/cpu/cpu0/cpufreq/cpu_temp", "38\r\n39\n");                     // 1st, first line only
    write("/sys/class/thermal/thermal_zone1/temp", "");                                       // 3rd, empty: skipped
    write("/sys/devices/platform/s5p-tmu/curr_temp", "\n41\n");                               // 14th, empty first line
    std::filesystem::create_directories(root + "/sys/devices/platform/s5p-tmu/temperature");  // 9th, a folder
    write("/sys/devices/virtual/thermal/thermal_zone1/temp", "0.52");                         // 13th, no line end
    // The order is that of the list, not of the writes above: "38" comes first without its
    // carriage return. The 41 is absent because it stands on a second line.
    EXPECT_EQ(Foundation::GetCPUTemperature(), (std::vector<std::string>{"38", "45000", "0.52"}));
}

}  // namespace
