#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/Utils/PlatformUtil.h"
#include "host/base/Culture.h"
#include "host/base/FormatError.h"
#include "host/device/PlatformKind.h"
#include "host/device/Reachability.h"
#include "host/device/SystemInfoOverride.h"
#include "host/testing/HostFixture.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"

namespace {

using Host::PlatformKind;
using Platform::Android::Bridge;
using Platform::Android::StandIns;
using Platform::Android::StandInSettings;
using Qor::PlatformUtil;

constexpr const char* kPackageManager = "android.app.ApplicationPackageManager";
constexpr const char* kPcFeature = "com.google.android.play.feature.HPE_EXPERIENCE";
constexpr const char* kArcFeature = "org.chromium.arc";

// Fixture for the platform helpers. Tests begin as a Linux desktop and switch the kind themselves
// when they need Android or another platform.
class PlatformUtilTest : public Host::Testing::HostFixture {
protected:
    Platform::Android::StandInScope scope_{PlatformKind::LinuxDesktop};

    // The log switch and the current culture are set through static calls and would otherwise
    // carry over into the next test, where a comma culture would change how numbers are read.
    void TearDown() override {
        Qor::D::SetEnable(false);
        Host::Culture::SetCurrent(Host::Culture::Invariant());
        HostFixture::TearDown();
    }

    // Replaces the whole feature set instead of adding to it, so a later call also withdraws the
    // features given before. The set is moved out, which is fine as long as Configure runs the
    // callback once.
    static void Features(std::set<std::string> features) {
        StandIns::Configure([&](StandInSettings& s) { s.systemFeatures = std::move(features); });
    }

    // A fake device folder with `files` (path under the root -> content) as the device file root.
    std::unique_ptr<Host::SystemInfoOverride> FakeDevice(const std::map<std::string, std::string>& files,
                                                         Host::SystemInfoValues values = {}) {
        // The folder name is fixed. A second device made under the same TempDir() overwrites files
        // of equal path and leaves the others in place, so a test that needs a file to be absent
        // must come before one that writes it.
        const std::string root = TempDir() + "/device";
        for (const auto& [path, text] : files) {
            std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before a helper reads the file. Binary mode keeps line ends such as \r\n exactly as
            // the test wrote them.
            std::ofstream(root + path, std::ios::binary) << text;
        }
        // Replaces a fileRoot passed in by the caller; the other values go through unchanged.
        values.fileRoot = root;
        return std::make_unique<Host::SystemInfoOverride>(values);
    }
};

TEST_F(PlatformUtilTest, IsVaruveVOOffAndroidIsFalseAndAskedAgain) {
    EXPECT_FALSE(PlatformUtil::IsVaruveVO());
    EXPECT_FALSE(PlatformUtil::IsPC());
    // Nothing was cached: on Android the same question now reaches the package manager.
    Host::Platform::SetKind(PlatformKind::Android);
    Features({kArcFeature});
    EXPECT_TRUE(PlatformUtil::IsVaruveVO());
}

TEST_F(PlatformUtilTest, IsVaruveVOOnAndroidComesFromTheFeaturesAndIsCached) {
    Host::Platform::SetKind(PlatformKind::Android);
    Features({kArcFeature});
    EXPECT_TRUE(PlatformUtil::IsVaruveVO());
    // The simulator test knows the PC feature only, in a cache of its own.
    EXPECT_FALSE(PlatformUtil::IsVaruveVOSimulator());
    // Taken after both questions have been answered once. The count must stay the same below,
    // which shows that the repeated answers come from the caches and not from the package manager.
    const int asked = Bridge::CallCount(kPackageManager, "hasSystemFeature");

    // Asked afresh, the simulator question would now turn true, so the false below can only be the
    // cached answer.
    Features({kPcFeature});
    EXPECT_TRUE(PlatformUtil::IsVaruveVO());
    EXPECT_FALSE(PlatformUtil::IsVaruveVOSimulator());
    EXPECT_EQ(Bridge::CallCount(kPackageManager, "hasSystemFeature"), asked);

    // A failing bridge call reaches the caller and leaves nothing cached.
    PlatformUtil::ResetCaches();
    Bridge::Throw(kPackageManager, "hasSystemFeature", "java.lang.RuntimeException", "dead");
    EXPECT_THROW(PlatformUtil::IsVaruveVO(), Platform::Android::AndroidException);
    Bridge::Unscript(kPackageManager, "hasSystemFeature");
    // The features still hold just the PC one, so this fresh answer also shows that the PC feature
    // is enough without the other.
    EXPECT_TRUE(PlatformUtil::IsVaruveVO());
}

TEST_F(PlatformUtilTest, PlatformNameChannelCodeAndNetworkType) {
    struct Case {
        PlatformKind kind;
        const char* name;
        int channel;
    };
    // Channel 0 is shared by the editor and both desktop kinds, so the code alone does not
    // identify a platform. The desktop kinds also have an empty name.
    for (const Case& c : {Case{PlatformKind::Editor, "ENGREL", 0}, Case{PlatformKind::IPhone, "IOS", 1},
                          Case{PlatformKind::Android, "ANDROID", 2}, Case{PlatformKind::LinuxDesktop, "", 0},
                          Case{PlatformKind::WindowsPlayer, "", 0}}) {
        Host::Platform::SetKind(c.kind);
        EXPECT_EQ(PlatformUtil::GetPlatformName(), c.name) << Host::PlatformKindName(c.kind);
        EXPECT_EQ(PlatformUtil::GetPublishChannelCode(), c.channel) << Host::PlatformKindName(c.kind);
    }
    using R = Host::NetworkReachability;
    // The pairs deduce their second type as const char*, since the literals decay. That gives the
    // three of them one common type, which the braced list needs.
    for (const auto& [reach, type] :
         {std::pair{R::ReachableViaCarrierDataNetwork, "wwan"}, std::pair{R::ReachableViaLocalAreaNetwork, "wifi"},
          std::pair{R::NotReachable, ""}}) {
        Host::Reachability::Set(reach);
        EXPECT_EQ(PlatformUtil::GetNetworkType(), type);
    }
}

TEST_F(PlatformUtilTest, CpuTemperatureScalesTheFirstReading) {
    constexpr const char* kZone0 = "/sys/class/thermal/thermal_zone0/temp";
    constexpr const char* kCpuTemp = "/sys/devices/system/cpu/cpu0/cpufreq/cpu_temp";
    struct Case {
        const char* reading;
        float celsius;
    };
    // The cases fix the scaling: a reading below 1 is multiplied by 1000, one above 100 is divided
    // by 1000, and 1 to 100 stays, both ends included. So 0.045 gives 45, 450 gives 0.45 and 45000
    // gives 45. A trailing newline is accepted.
    for (const Case& c : {Case{"0.045", 45.0f}, Case{"450", 0.45f}, Case{"45", 45.0f}, Case{"45000\n", 45.0f},
                          Case{"100", 100.0f}, Case{"1", 1.0f}}) {
        auto device = FakeDevice({{kZone0, c.reading}});
        EXPECT_FLOAT_EQ(PlatformUtil::GetCPUTemperature(), c.celsius) << c.reading;
    }
    // Only the first reading of the list counts.
    auto both = FakeDevice({{kZone0, "45000"}, {kCpuTemp, "38"}});
    EXPECT_FLOAT_EQ(PlatformUtil::GetCPUTemperature(), 38.0f);
}

TEST_F(PlatformUtilTest, CpuTemperatureWithoutReadingsOrWithANonNumber) {
    // Comes first, while no temperature file has been written yet. No reading gives -1, whereas a
    // file with text that is not a number throws.
    auto none = FakeDevice({});
    EXPECT_FLOAT_EQ(PlatformUtil::GetCPUTemperature(), -1.0f);

    auto bad = FakeDevice({{"/sys/class/thermal/thermal_zone0/temp", "hot"}});
    EXPECT_THROW(PlatformUtil::GetCPUTemperature(), Host::FormatError);

    // The reading is a number of the current culture.
    Host::Culture comma;
    comma.Name = "de-DE";
    comma.DecimalSeparator = ",";
    comma.GroupSeparator = ".";
    Host::Culture::SetCurrent(comma);
    // With a comma as decimal separator this is 0.5, which is below 1 and therefore scaled to 500.
    auto german = FakeDevice({{"/sys/class/thermal/thermal_zone0/temp", "0,5"}});
    EXPECT_FLOAT_EQ(PlatformUtil::GetCPUTemperature(), 500.0f);
}

TEST_F(PlatformUtilTest, CpuHardwareIsTheLastHardwareLineAndCached) {
    Host::SystemInfoValues values;
    values.processorType = "Generic ARMv8";
    {
        // The second line wins although its key is in capitals. Its value is what follows the last
        // colon, with the space and carriage return at the end trimmed, so "vendor: Kirin 980 \r"
        // becomes "Kirin 980".
        auto device = FakeDevice({{"/proc/cpuinfo",
                                   "processor\t: 0\nHardware\t: Qualcomm SDM845\nFeatures\t: fp asimd\n"
                                   "HARDWARE : vendor: Kirin 980 \r\nRevision\t: 0000\n"}},
                                 values);
        EXPECT_EQ(PlatformUtil::GetCpuHardware(), "Kirin 980");
    }
    // The file now names other hardware, so the old answer proves that the result was cached and
    // the file not consulted again.
    auto other = FakeDevice({{"/proc/cpuinfo", "Hardware\t: Something Else\n"}}, values);
    EXPECT_EQ(PlatformUtil::GetCpuHardware(), "Kirin 980");

    // Without a Hardware line, the processor type.
    PlatformUtil::ResetCaches();
    auto plain = FakeDevice({{"/proc/cpuinfo", "processor\t: 0\nmodel name\t: x\n"}}, values);
    EXPECT_EQ(PlatformUtil::GetCpuHardware(), "Generic ARMv8");
}

TEST_F(PlatformUtilTest, UnreadableCpuInfoWarnsThroughTheTaggedLogAndUsesTheProcessorType) {
    // The warning goes through the framework's log, which has to be switched on for it to arrive.
    // TearDown switches it off again.
    Qor::D::SetEnable(true);
    Host::SystemInfoValues values;
    values.processorType = "Generic ARMv8";
    // An empty file map creates no cpuinfo at all, which makes the read fail instead of finding no
    // Hardware line.
    auto device = FakeDevice({}, values);
    EXPECT_EQ(PlatformUtil::GetCpuHardware(), "Generic ARMv8");
    const auto warnings = logs().Messages(Host::LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("[GetCpuHardware]"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("[PlatformUtil] Read '/proc/cpuinfo' failed, e = "), std::string::npos) << warnings[0];
}

TEST_F(PlatformUtilTest, MemoryAndBatteryFromTheDeviceLayer) {
    Host::SystemInfoValues phone;
    phone.totalMemory = 5734;
    phone.availableMemory = 2011;
    phone.appPrivateDirtyMemory = 388;
    phone.batteryTemperature = 31.0;
    Host::SystemInfoOverride values(phone);
    for (PlatformKind kind : {PlatformKind::LinuxDesktop, PlatformKind::Android}) {
        Host::Platform::SetKind(kind);
        EXPECT_FLOAT_EQ(PlatformUtil::GetTotalMemorySize(), 5734.0f) << Host::PlatformKindName(kind);
        EXPECT_FLOAT_EQ(PlatformUtil::GetUnusedMemory(), 2011.0f);
        EXPECT_FLOAT_EQ(PlatformUtil::GetCurrentAppUsedMemory(), 388.0f);
        EXPECT_FLOAT_EQ(PlatformUtil::GetBatteryTemperature(), 31.0f);
    }
    // Counts both passes of the loop together. A helper that began to query the memory service
    // more often would show up here.
    EXPECT_EQ(Bridge::CallCount("android.app.ActivityManager", "getMemoryInfo"), 2);

    // The loop left the kind at Android, which this step relies on. A failing service gives -1
    // here, unlike the feature question, which lets the exception through.
    Bridge::Throw("android.app.ActivityManager", "getMemoryInfo", "java.lang.SecurityException", "denied");
    EXPECT_FLOAT_EQ(PlatformUtil::GetTotalMemorySize(), -1.0f);
}

// Has no behaviour of its own; it gives the test a component on which to start coroutines.
class Holder : public Host::Behaviour {};

TEST_F(PlatformUtilTest, RequestPermissionAsksOnceAndWaitsUntilGranted) {
    constexpr const char* kCamera = "android.permission.CAMERA";
    Host::Platform::SetKind(PlatformKind::Android);
    // Keeps the request unanswered, so the coroutine has something to wait for.
    StandIns::Configure([](StandInSettings& s) { s.grantWhenAsked = false; });
    auto* holder = Create("Holder")->AddComponent<Holder>();
    auto handle = holder->StartCoroutine(PlatformUtil::RequestPermission(kCamera));
    Step(3);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(StandIns::Records().permissionRequests.size(), 1u);

    // Grants the permission from outside, as if the user had agreed later. One step is then enough
    // to end the wait, and the request count stays at 1, so the coroutine checks the state again
    // without asking again.
    StandIns::Configure([&](StandInSettings& s) { s.grantedPermissions.insert(kCamera); });
    Step();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(StandIns::Records().permissionRequests.size(), 1u);

    // Already granted: it ends at its first step.
    auto again = holder->StartCoroutine(PlatformUtil::RequestPermission(kCamera));
    EXPECT_FALSE(again.IsRunning());
}

TEST_F(PlatformUtilTest, RestartAppSchedulesTheLaunchIntentThenFinishesAndKills) {
    Host::Platform::SetKind(PlatformKind::Android);
    PlatformUtil::RestartApp();
    const auto r = StandIns::Records();
    const auto settings = StandIns::Settings();
    ASSERT_EQ(r.alarms.size(), 1u);
    const auto& alarm = r.alarms[0];
    EXPECT_EQ(alarm.type, 1);
    EXPECT_EQ(alarm.operation.requestCode, 0);
    EXPECT_EQ(alarm.operation.flags, 0x8000000);
    EXPECT_EQ(alarm.operation.intent.packageName, settings.packageName);
    EXPECT_EQ(alarm.operation.intent.flags, 0x20000000);
    // The text is two numbers written side by side, not a sum. With a trigger time of 6000 the
    // line reads "alarm_manager set time 50001000", so the alarm lies 1000 ms after the time that
    // was logged.
    EXPECT_TRUE(logs().Contains("alarm_manager set time " + std::to_string(alarm.triggerAtMillis - 1000) + "1000",
                                Host::LogType::Error));
    EXPECT_EQ(r.finishCount, 1);
    // This restart ends by killing its own process, so no exit code is recorded. RestartGame does
    // the opposite: it exits with 0 and kills nothing.
    EXPECT_EQ(r.killedProcesses, std::vector<std::int32_t>{settings.pid});
    EXPECT_TRUE(r.exitCodes.empty());
}

TEST_F(PlatformUtilTest, RestartGameStartsTheOwnActivityAsANewTaskAndExits) {
    Host::Platform::SetKind(PlatformKind::Android);
    PlatformUtil::RestartGame();
    auto r = StandIns::Records();
    ASSERT_EQ(r.startedActivities.size(), 1u);
    EXPECT_EQ(r.startedActivities[0].className, Platform::Android::kPlayerActivityClass);
    EXPECT_EQ(r.startedActivities[0].flags, 0x10000000 | 0x00008000);  // new task, clear task
    EXPECT_EQ(r.exitCodes, std::vector<std::int32_t>{0});
    EXPECT_TRUE(r.killedProcesses.empty());

    // The kill list was empty just before, so the pid found now comes from this call.
    PlatformUtil::QuitGame();
    EXPECT_EQ(StandIns::Records().killedProcesses, std::vector<std::int32_t>{StandIns::Settings().pid});
}

// Relies on the fixture's starting kind, which is not Android.
TEST_F(PlatformUtilTest, RestartAndQuitDoNothingOffAndroid) {
    PlatformUtil::RestartApp();
    PlatformUtil::RestartGame();
    PlatformUtil::QuitGame();
    const auto r = StandIns::Records();
    EXPECT_TRUE(r.alarms.empty() && r.startedActivities.empty() && r.killedProcesses.empty() && r.exitCodes.empty());
    EXPECT_EQ(r.finishCount, 0);
}

}  // namespace
