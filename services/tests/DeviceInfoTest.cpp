#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/device/PlatformKind.h"
#include "host/device/Reachability.h"
#include "host/device/SystemInfoOverride.h"
#include "host/device/SystemLanguage.h"
#include "host/render/Screen.h"
#include "host/testing/HostFixture.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"
#include "services/Runtime/Foundation/Foundation.h"

namespace {

using Host::LogType;
using Host::NetworkReachability;
using Host::PlatformKind;
using Platform::Android::Bridge;
using Platform::Android::StandIns;
using Platform::Android::StandInScope;
using Platform::Android::StandInSettings;
using Quality = Vyn::Foundation::RenderQuality;
using Vyn::Foundation;

// Puts the reachability back after a test that changed it.
struct ReachabilityScope {
    explicit ReachabilityScope(NetworkReachability value) { Host::Reachability::Set(value); }
    ~ReachabilityScope() { Host::Reachability::Set(previous); }
    NetworkReachability previous = Host::Reachability::Current();
};

class DeviceInfoTest : public Host::Testing::HostFixture {};

Host::SystemInfoValues Hardware(int cpus, int mhz, std::int64_t memory, std::string gpu, int gpuMemory) {
    Host::SystemInfoValues v;
    v.processorCount = cpus;
    v.processorFrequency = mhz;
    v.totalMemory = memory;
    v.graphicsDeviceName = std::move(gpu);
    v.graphicsMemorySize = gpuMemory;
    return v;
}

TEST_F(DeviceInfoTest, TheDefaultQualityFollowsProcessorsMemoryAndTheGraphicsDevice) {
    struct Case {
        const char* name;
        Host::SystemInfoValues hardware;
        std::uint32_t code;
        Quality quality;
    };
    const std::vector<Case> cases = {
        {"a weak listed GPU", Hardware(4, 2000, 3000, "Mali-G71 MP2", 2048), 0x20003, Quality::LowQuality},
        {"little graphics memory", Hardware(8, 2400, 4000, "Unlisted GPU", 1024), 0x200004, Quality::MediumQuality},
        {"unreadable memory", Hardware(8, 2400, -1, "Unlisted GPU", 2048), 0x104, Quality::HighQuality},
        {"three processors", Hardware(3, 3000, 8000, "Unlisted GPU", 4096), 1, Quality::LowQuality},
        {"a slow processor skips the graphics", Hardware(8, 1800, 4000, "Mali-G71 MP2", 256), 2, Quality::LowQuality},
        {"little memory", Hardware(8, 2400, 1000, "Unlisted GPU", 4096), 0x204, Quality::LowQuality},
        {"a lightly listed GPU", Hardware(8, 2400, 4000, "Mali-G51", 2048), 0x10004, Quality::MediumQuality},
        // Chips the render quality's table holds that this list leaves out cost nothing.
        {"a medium chip not on the list", Hardware(8, 2400, 4000, "Mali-G52", 2048), 0x4, Quality::HighQuality},
        {"a low chip not on the list", Hardware(8, 2400, 4000, "PowerVR Rogue GE8300", 2048), 0x4,
         Quality::HighQuality},
        {"a high chip", Hardware(8, 2400, 4000, "Mali-G76 MP14", 2048), 0x4, Quality::HighQuality},
        {"very little graphics memory", Hardware(8, 2400, 4000, "Unlisted GPU", 512), 0x100004, Quality::LowQuality},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host::SystemInfoOverride hardware(c.hardware);
        EXPECT_EQ(Foundation::GetDefaultQuality(), c.quality);
        EXPECT_EQ(Foundation::DefaultQualityCheckCode(), c.code);
    }
}

TEST_F(DeviceInfoTest, TheDeviceJsonIsOneLineOfTwelveTextsInOrder) {
    Host::SystemInfoValues v = Hardware(4, 2000, 3000, "Mali-G71 MP2", 2048);
    v.deviceModel = "Pixel \"5\"";
    v.operatingSystem = "Android OS 11";
    v.processorType = "ARM64";
    v.graphicsDeviceType = "OpenGLES3";
    v.graphicsDeviceVersion = "OpenGL ES 3.2";
    Host::SystemInfoOverride hardware(v);
    ReachabilityScope wifi(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Foundation::DeviceInfo(),
              R"({"model":"Pixel \"5\"","memory":"3000","os":"Android OS 11","CPUCou":"4","CPUFre":"2000",)"
              R"("CPUTyp":"ARM64","GPUNam":"Mali-G71 MP2","GPUMem":"2048","GPUTyp":"OpenGLES3",)"
              R"("GPUVersion":"OpenGL ES 3.2","GameDefaultQuality":"LowQuality","network":"WIFI"})");
    EXPECT_EQ(Foundation::DefaultQualityCheckCode(), 0x20003u);
}

TEST_F(DeviceInfoTest, AndroidQueriesReadTheBridge) {
    StandInScope android(PlatformKind::Android);
    StandIns::Configure([](StandInSettings& s) {
        s.osRelease = "13";
        s.manufacturer = "Maker";
        s.localeCountry = "jp";
        s.launchUri = "brask://open?room=7";
        s.displayRotation = 1;
        s.vpnConnected = true;
        s.batteryLevel = 45;
        s.batteryScale = 60;
        s.batteryStatus = 2;
        s.networkType = 20;
    });
    Host::SystemInfoValues battery;
    battery.batteryTemperature = 30.0;
    Host::SystemInfoOverride hardware(battery);

    EXPECT_EQ(Foundation::PlatformName(), "ANDROID");
    EXPECT_EQ(Foundation::OSVersion(), "13");
    EXPECT_EQ(Foundation::OSVerison(), "13");
    EXPECT_EQ(Foundation::GetAndroidManufacturer(), "Maker");
    EXPECT_EQ(Foundation::LocaleCountryCode(), "jp");
    EXPECT_EQ(Foundation::GetURLScheme(), "brask://open?room=7");
    EXPECT_EQ(Foundation::GetAndroidStatusBarHeight(), 63);
    EXPECT_EQ(Foundation::GetAndroidScreenAngle(), Foundation::AndroidScreenAngle::Angle_90);
    EXPECT_EQ(Foundation::IsVPNConnected(), Foundation::VPNConnectState::Connected);
    EXPECT_TRUE(Foundation::IsPlayServicesAvailable());
    EXPECT_DOUBLE_EQ(Foundation::GetBattery(), 0.75);
    EXPECT_EQ(Foundation::GetBatteryStatus(), 2);
    {
        ReachabilityScope carrier(NetworkReachability::ReachableViaCarrierDataNetwork);
        EXPECT_EQ(Foundation::GetNetworkState(), "20");
        EXPECT_EQ(Foundation::CurrentNetworkName(), "wwan");
    }
    // Below API level 24 the configuration's own locale answers.
    StandIns::Configure([](StandInSettings& s) {
        s.sdkInt = 23;
        s.launchUri.clear();
        s.statusBarHeightId = 0;
    });
    EXPECT_EQ(Foundation::LocaleCountryCode(), "jp");
    EXPECT_EQ(Bridge::CallCount("android.content.res.Configuration", "getLocales"), 1);
    EXPECT_EQ(Foundation::GetURLScheme(), "");
    EXPECT_EQ(Foundation::GetAndroidStatusBarHeight(), 0);
    EXPECT_EQ(Bridge::CallCount("android.content.res.Resources", "getDimensionPixelSize"), 1);

    Foundation::ProhibitGooglePlay(true);
    EXPECT_FALSE(Foundation::IsPlayServicesAvailable());
    Foundation::ProhibitGooglePlay(false);
    EXPECT_TRUE(Foundation::IsPlayServicesAvailable());
    EXPECT_EQ(logs().Count("", LogType::Error), 0);
}

TEST_F(DeviceInfoTest, EveryQueryAnswersItsFallbackWhenTheAndroidSideThrows) {
    StandInScope android(PlatformKind::Android);
    const char* activity = "com.engrel.player.EngrelPlayerActivity";
    for (const char* cls : {activity, "android.os.Build", "android.os.Build$VERSION"}) Bridge::SetMissing(cls);
    ReachabilityScope carrier(NetworkReachability::ReachableViaCarrierDataNetwork);

    struct Case {
        const char* name;
        std::function<std::string()> query;
        std::string fallback;
    };
    const auto text = [](auto value) { return std::to_string(value); };
    const std::vector<Case> cases = {
        {"OSVersion", [] { return Foundation::OSVersion(); }, ""},
        {"GetAndroidManufacturer", [] { return Foundation::GetAndroidManufacturer(); }, ""},
        {"GetURLScheme", [] { return Foundation::GetURLScheme(); }, ""},
        {"LocaleCountryCode", [] { return Foundation::LocaleCountryCode(); }, ""},
        {"GetNetworkState", [] { return Foundation::GetNetworkState(); }, "-1"},
        {"GetAndroidStatusBarHeight", [&] { return text(Foundation::GetAndroidStatusBarHeight()); }, "0"},
        {"GetAndroidScreenAngle", [&] { return text(static_cast<int>(Foundation::GetAndroidScreenAngle())); }, "0"},
        {"IsVPNConnected", [&] { return text(static_cast<int>(Foundation::IsVPNConnected())); }, "1"},
        {"IsPlayServicesAvailable", [&] { return text(Foundation::IsPlayServicesAvailable()); }, "0"},
        {"GetMemorySize", [&] { return text(Foundation::GetMemorySize()); }, "-1"},
        {"GetUnusedMemory", [&] { return text(Foundation::GetUnusedMemory()); }, "-1"},
        {"GetCurrentAppUsedMemory", [&] { return text(Foundation::GetCurrentAppUsedMemory()); }, "-1"},
        {"GetBattery", [&] { return text(static_cast<int>(Foundation::GetBattery())); }, "-1"},
        {"GetBatteryStatus", [&] { return text(Foundation::GetBatteryStatus()); }, "-1"},
        {"GetBatteryTemperature", [&] { return text(static_cast<int>(Foundation::GetBatteryTemperature())); }, "-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.query(), c.fallback) << c.name;
    EXPECT_EQ(logs().Count("Android VPN status check failed: java.lang.ClassNotFoundException"), 1);
    for (const char* name : {"GetBattery ", "GetBatteryStatus ", "GetBatteryTemperature ", "GetMemorySize "})
        EXPECT_EQ(logs().Count(std::string("ZuFoundation error : ") + name + "error -> ", LogType::Error), 1) << name;
}

TEST_F(DeviceInfoTest, LanguagePlatformAndScreenAnswerFromTheHost) {
    const Host::SystemLanguage before = Host::Language::System();
    struct Language {
        Host::SystemLanguage language;
        const char* code;
    };
    for (const Language& l : std::vector<Language>{{Host::SystemLanguage::Japanese, "ja"},
                                                   {Host::SystemLanguage::SerboCroatian, "sh"},
                                                   {Host::SystemLanguage::ChineseTraditional, "zh"},
                                                   {Host::SystemLanguage::Hindi, "en"},
                                                   {Host::SystemLanguage::Unknown, "en"}}) {
        Host::Language::SetSystem(l.language);
        EXPECT_EQ(Foundation::LocaleLanguageCode(), l.code);
    }
    Host::Language::SetSystem(before);

    struct Kind {
        PlatformKind kind;
        const char* name;
    };
    for (const Kind& k : std::vector<Kind>{{PlatformKind::Android, "ANDROID"},
                                           {PlatformKind::IPhone, "IOS"},
                                           {PlatformKind::WindowsPlayer, "Windows"},
                                           {PlatformKind::LinuxDesktop, ""},
                                           {PlatformKind::Editor, ""}}) {
        StandInScope scope(k.kind);
        EXPECT_EQ(Foundation::PlatformName(), k.name);
        EXPECT_EQ(Foundation::Platform(), k.kind);
    }

    Host::Screen::SetResolution(1080, 2400);
    Host::Screen::SetSafeArea(Host::Rect(0, 80, 1080, 2250));
    Host::Screen::SetOrientation(Host::ScreenOrientation::Portrait);
    EXPECT_EQ(Foundation::ScreenWidth(), 1080);
    EXPECT_EQ(Foundation::ScreenHeight(), 2400);
    EXPECT_FLOAT_EQ(Foundation::ScreenSafeAreaMinY(), 80.0f);
    EXPECT_FLOAT_EQ(Foundation::ScreenSafeAreaMaxX(), 1080.0f);
    EXPECT_FLOAT_EQ(Foundation::ScreenSafeAreaMaxY(), 2330.0f);
    EXPECT_EQ(Foundation::CurrentScreenOrientation(), 1);
    {
        ReachabilityScope none(NetworkReachability::NotReachable);
        EXPECT_EQ(Foundation::GetNetworkState(), "NoNetwork");
        EXPECT_EQ(Foundation::CurrentNetworkName(), "");
    }
}

}  // namespace
