/*
 * Tests the device values in three settings: on the real machine, against a fake kernel file tree,
 * and under nested overrides. The real machine allows only range and consistency checks, while the
 * fake tree fixes the input so that exact results can be expected. FakeRoot writes that tree and
 * its path goes into a fileRoot override, which must stay in scope while the getters are called.
 * The last tests cover the platform name and the app's own details.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "host/device/AppInfo.h"
#include "host/device/PlatformKind.h"
#include "host/device/SystemInfo.h"
#include "host/device/SystemInfoOverride.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;

class SystemInfoTest : public Testing::HostFixture {
protected:
    // A fake kernel file tree under the test's folder.
    std::string FakeRoot(const std::vector<std::pair<std::string, std::string>>& files) {
        const std::string root = TempDir() + "/root";
        for (const auto& [path, content] : files) {
            // The paths start with a slash and are appended to the root, so each file needs its
            // parent folders made first.
            std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
            std::ofstream(root + path, std::ios::binary) << content;
        }
        // Needed for an empty file list, where the loop creates nothing and the root would not
        // exist.
        std::filesystem::create_directories(root);
        return root;
    }
};

// strtod stops at the first character it cannot use, so the whole text is a number only if it
// stopped at the end. Empty text would pass that comparison too, hence the separate check.
bool IsNumber(const std::string& text) {
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

// `pattern` holds 'x' for a lower-case hex digit; other characters must match as they are.
bool MatchesHex(const std::string& text, const std::string& pattern) {
    // Equal lengths also keep the index into pattern within range below.
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hex = (text[i] >= '0' && text[i] <= '9') || (text[i] >= 'a' && text[i] <= 'f');
        if (pattern[i] == 'x' ? !hex : text[i] != pattern[i]) return false;
    }
    return true;
}

// Runs without overrides, so it needs a Linux machine with a readable /proc; the bounds are wide
// because the values differ between machines.
TEST_F(SystemInfoTest, RealValuesOfThisMachineAreSane) {
    EXPECT_GE(SystemInfo::ProcessorCount(), 1);
    EXPECT_GE(SystemInfo::ProcessorFrequency(), 0);
    EXPECT_LT(SystemInfo::ProcessorFrequency(), 20000);
    EXPECT_FALSE(SystemInfo::ProcessorType().empty());

    const int systemMb = SystemInfo::SystemMemorySize();
    const auto total = SystemInfo::TotalMemory();
    const auto available = SystemInfo::AvailableMemory();
    EXPECT_GT(systemMb, 64);
    // Both come from MemTotal and are rounded down the same way, so they must agree exactly.
    EXPECT_EQ(total, systemMb);
    EXPECT_GE(available, 0);
    EXPECT_LE(available, total);
    const int dirty = SystemInfo::AppPrivateDirtyMemory();
    EXPECT_GE(dirty, 0);
    EXPECT_LT(dirty, total);

    for (const auto& reading : SystemInfo::CpuThermalReadings()) EXPECT_TRUE(IsNumber(reading)) << reading;
    const double battery = SystemInfo::BatteryTemperature();
    // -1 is the answer for no battery; any other reading only has to be a plausible temperature.
    EXPECT_TRUE(battery == -1.0 || (battery > -40 && battery < 120)) << battery;

    EXPECT_FALSE(SystemInfo::DeviceName().empty());
    EXPECT_EQ(SystemInfo::OperatingSystem().rfind("Linux ", 0), 0u) << SystemInfo::OperatingSystem();
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "");
    EXPECT_EQ(SystemInfo::GraphicsMemorySize(), 0);
}

// Covers both sources of the id: the machine id, and the generated one when the fake root hides
// it.
TEST_F(SystemInfoTest, DeviceIdIsStableAndNeverTheMachineId) {
    const std::string id = SystemInfo::DeviceUniqueIdentifier();
    EXPECT_TRUE(MatchesHex(id, std::string(40, 'x'))) << id;
    EXPECT_EQ(SystemInfo::DeviceUniqueIdentifier(), id);
    const auto machineId = ReadWholeFile("/etc/machine-id");
    // The first 8 characters are enough to notice the raw id in the result; a missing or very
    // short file gives nothing to compare.
    if (machineId && machineId->size() > 8) {
        EXPECT_EQ(id.find(machineId->substr(0, 8)), std::string::npos);
    }

    // Without a machine id, an id generated once is kept in the persistent folder.
    SystemInfoOverride noMachineId({.fileRoot = FakeRoot({})});
    const std::string generated = SystemInfo::DeviceUniqueIdentifier();
    EXPECT_TRUE(MatchesHex(generated, std::string(40, 'x')));
    // A different source must give a different hash, which shows that the real machine id was not
    // read here.
    EXPECT_NE(generated, id);
    // The id has to survive a restart, so it must come from the stored file and not from memory.
    RestartHost();
    EXPECT_EQ(SystemInfo::DeviceUniqueIdentifier(), generated);
}

// The tree holds decoys beside the real data: a second Hardware line, a zone with a blank reading,
// a cooling device among the zones, and a mains supply with a temperature. The model text ends in
// a NUL character, which must not show in the result.
TEST_F(SystemInfoTest, ReadsTheKernelFiles) {
    SystemInfoOverride fake(
        {.fileRoot = FakeRoot({
             {"/proc/cpuinfo",
              "processor\t: 0\nHardware\t: Old SoC\nprocessor\t: 1\nprocessor\t: 2\n"
              "processor\t: 3\nHardware\t: Example SoC 8150\ncpu MHz\t: 1800.6\n"},
             {"/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "2841600\n"},
             {"/proc/meminfo", "MemTotal:        3891200 kB\nMemFree: 1 kB\nMemAvailable:    1048576 kB\n"},
             {"/proc/self/smaps_rollup", "Rss: 9000 kB\nPrivate_Dirty:     20480 kB\n"},
             {"/sys/class/thermal/thermal_zone10/temp", "51000\n"},
             {"/sys/class/thermal/thermal_zone2/temp", "0.045\n"},
             {"/sys/class/thermal/thermal_zone1/temp", "\n"},
             {"/sys/class/thermal/thermal_zone0/temp", "38000\nignored\n"},
             {"/sys/class/thermal/cooling_device0/temp", "1\n"},
             {"/sys/class/power_supply/AC/type", "Mains\n"},
             {"/sys/class/power_supply/AC/temp", "999\n"},
             {"/sys/class/power_supply/battery/type", "Battery\n"},
             {"/sys/class/power_supply/battery/temp", "312\n"},
             {"/sys/firmware/devicetree/base/model", std::string("Example Phone 4") + '\0'},
             {"/proc/sys/kernel/hostname", "phone\n"},
             {"/proc/sys/kernel/osrelease", "4.14.190\n"},
             {"/etc/os-release", "NAME=x\nPRETTY_NAME=\"Debian GNU/Linux 12\"\n"},
         })});
    // Counts the four "processor" lines; the indexes 0 to 3 behind them play no part.
    EXPECT_EQ(SystemInfo::ProcessorCount(), 4);
    // 2841600 kHz from cpufreq wins over the 1800.6 MHz in cpuinfo.
    EXPECT_EQ(SystemInfo::ProcessorFrequency(), 2841);
    EXPECT_EQ(SystemInfo::ProcessorType(), "Example SoC 8150");  // the last Hardware line
    // 3891200 kB / 1024 = 3800; the available 1048576 kB below gives 1024 in the same way.
    EXPECT_EQ(SystemInfo::SystemMemorySize(), 3800);
    EXPECT_EQ(SystemInfo::TotalMemory(), 3800);
    EXPECT_EQ(SystemInfo::AvailableMemory(), 1024);
    EXPECT_EQ(SystemInfo::AppPrivateDirtyMemory(), 20);
    // Zone order is 0, 2, 10 by number. Zone 1 is blank and drops out, zone 0 gives only its first
    // line, and 0.045 stays as text because readings are not converted.
    EXPECT_EQ(SystemInfo::CpuThermalReadings(), (std::vector<std::string>{"38000", "0.045", "51000"}));
    // AC sorts before battery but is of type Mains, so its 999 is skipped and 312 tenths are used.
    EXPECT_DOUBLE_EQ(SystemInfo::BatteryTemperature(), 31.2);
    EXPECT_EQ(SystemInfo::DeviceModel(), "Example Phone 4");
    EXPECT_EQ(SystemInfo::DeviceName(), "phone");
    EXPECT_EQ(SystemInfo::OperatingSystem(), "Linux 4.14.190 (Debian GNU/Linux 12)");

    // Without cpufreq the frequency comes from /proc/cpuinfo.
    std::filesystem::remove(TempDir() + "/root/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    // 1800.6 MHz is rounded up here, unlike the cpufreq value, which is cut.
    EXPECT_EQ(SystemInfo::ProcessorFrequency(), 1801);
}

TEST_F(SystemInfoTest, MissingFilesGiveTheUnknownAnswers) {
    // MemTotal is present but "lots" is not a number, so this covers a malformed value as well as
    // missing files.
    SystemInfoOverride empty({.fileRoot = FakeRoot({{"/proc/meminfo", "MemTotal: lots kB\n"}})});
    EXPECT_EQ(SystemInfo::ProcessorCount(), 0);
    EXPECT_EQ(SystemInfo::ProcessorFrequency(), 0);
    EXPECT_EQ(SystemInfo::ProcessorType(), "");
    // The same unreadable MemTotal answers 0 here and -1 below, as the two getters have different
    // unknown values.
    EXPECT_EQ(SystemInfo::SystemMemorySize(), 0);
    EXPECT_EQ(SystemInfo::TotalMemory(), -1);
    EXPECT_EQ(SystemInfo::AvailableMemory(), -1);
    EXPECT_EQ(SystemInfo::AppPrivateDirtyMemory(), -1);
    EXPECT_EQ(SystemInfo::BatteryTemperature(), -1.0);
    EXPECT_TRUE(SystemInfo::CpuThermalReadings().empty());
    EXPECT_EQ(SystemInfo::DeviceModel(), "");
    EXPECT_EQ(SystemInfo::DeviceName(), "");
    EXPECT_EQ(SystemInfo::OperatingSystem(), "");
}

TEST_F(SystemInfoTest, OverrideScopesNestAndRestore) {
    // Taken before any scope opens, to compare with once both have ended.
    const int realCount = SystemInfo::ProcessorCount();
    const auto realTotal = SystemInfo::TotalMemory();
    {
        SystemInfoOverride phone({.processorCount = 8,
                                  .processorFrequency = 2000,
                                  .graphicsDeviceName = "Mali-G76 MP12",
                                  .graphicsMemorySize = 2048,
                                  .totalMemory = 5632,
                                  .cpuThermalReadings = std::vector<std::string>{"45"}});
        EXPECT_EQ(SystemInfo::ProcessorCount(), 8);
        EXPECT_EQ(SystemInfo::ProcessorFrequency(), 2000);
        EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "Mali-G76 MP12");
        EXPECT_EQ(SystemInfo::GraphicsMemorySize(), 2048);
        EXPECT_EQ(SystemInfo::TotalMemory(), 5632);
        {
            // An empty vector is still a set value: it hides the outer "45" instead of letting it
            // through, unlike a field left out.
            SystemInfoOverride inner({.processorCount = 2, .cpuThermalReadings = std::vector<std::string>{}});
            EXPECT_EQ(SystemInfo::ProcessorCount(), 2);
            EXPECT_TRUE(SystemInfo::CpuThermalReadings().empty());
            EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "Mali-G76 MP12");  // the outer scope still holds
        }
        // The inner scope has ended, so the outer values are back, not the device's own.
        EXPECT_EQ(SystemInfo::ProcessorCount(), 8);
        EXPECT_EQ(SystemInfo::CpuThermalReadings(), std::vector<std::string>{"45"});
    }
    EXPECT_EQ(SystemInfo::ProcessorCount(), realCount);
    EXPECT_EQ(SystemInfo::TotalMemory(), realTotal);
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "");
}

// The name is read from the platform kind at each call, so a change shows at once.
TEST_F(SystemInfoTest, PlatformNameFollowsThePlatformKind) {
    EXPECT_EQ(SystemInfo::PlatformName(), "LinuxDesktop");
    Platform::SetKind(PlatformKind::Android);
    EXPECT_EQ(SystemInfo::PlatformName(), "Android");
}

// The defaults only have to be non-empty; after Set the exact values given must come back.
TEST_F(SystemInfoTest, AppInfoHasDefaultsUntilTheAppSetsIt) {
    EXPECT_FALSE(AppInfo::Identifier().empty());
    EXPECT_FALSE(AppInfo::Version().empty());
    EXPECT_EQ(AppInfo::Is64Bit(), sizeof(void*) == 8);
    AppInfo::Set(
        {.identifier = "com.example.game", .version = "1.2.3", .productName = "Game", .developmentBuild = false});
    EXPECT_EQ(AppInfo::Identifier(), "com.example.game");
    EXPECT_EQ(AppInfo::Version(), "1.2.3");
    EXPECT_EQ(AppInfo::ProductName(), "Game");
    EXPECT_FALSE(AppInfo::IsDevelopmentBuild());
}


}  // namespace
