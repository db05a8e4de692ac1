// The app's start-up facts: the environment and its client key, the resource version, the device
// identity, the channel facts, the privacy flags and the app-information provider's answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Script/Qor/AppInfoProvider.h"
#include "game/Script/Qor/AppInfos.h"
#include "game/Script/Qor/GameApp.h"
#include "game/Script/Qor/PlatformInfo.h"
#include "host/device/AppInfo.h"
#include "host/device/PlatformKind.h"
#include "host/storage/Preferences.h"
#include "host/testing/ContentFixture.h"
#include "platform/android/StandIns.h"
#include "resources/Runtime/Bundle/BundleSource.h"
#include "resources/Runtime/Bundle/BundleSourceMgr.h"
#include "resources/Runtime/Bundle/BundleUtility.h"
#include "services/Runtime/Foundation/Foundation.h"

namespace {

using Qor::AppInfos;
using Qor::EnvironmentType;
using Qor::PlatformInfo;
using Vyn::Names;

class AppStartUpTest : public Host::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        WriteContent("Resources/NamesSettings.json",
                     R"({"asset": "Qor.NamesSettings", "fields": {"GoldNamesAddress": "https://names.gold",
                         "BetaNamesAddress": "https://names.beta", "DevNamesAddress": "https://names.dev",
                         "DomesticGoldNamesAddress": "https://cn.gold", "DomesticBetaNamesAddress": "https://cn.beta",
                         "GoldClientKey": "goldkey001", "BetaClientKey": "betakey001", "DevClientKey": "devkey0001"}})");
    }
    void TearDown() override {
        PlatformInfo::Release();
        Qor::GameApp::Release();
        ContentFixture::TearDown();
    }
    // The saved bundle-source list of the running app version, read back as the cached one.
    void CacheSources(const std::vector<std::pair<std::string, std::string>>& sources) {
        Qor::ResourceManagement::BundleSourceManifest list;
        for (const auto& [name, version] : sources) {
            auto source = std::make_shared<Qor::ResourceManagement::BundleSource>();
            source->name = name;
            source->version = version;
            list.sources.push_back(std::move(source));
        }
        std::string version = Host::AppInfo::Version();
        std::replace(version.begin(), version.end(), '.', '_');
        const std::string folder = Qor::ResourceManagement::BundleUtility::ManifestCache();
        std::filesystem::create_directories(folder);
        const auto bytes = Qor::ResourceManagement::BundleSourceManifest::Encode(list);
        std::ofstream(folder + "/sourceManifest_" + version, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        auto init = Qor::ResourceManagement::BundleSourceMgr::Init();
        ASSERT_TRUE(StepUntil([&] { return init.IsCompleted(); }));
        ASSERT_NE(Qor::ResourceManagement::BundleSourceMgr::Cached(), nullptr);
    }
    void SetVersion(const std::string& version) {
        Host::AppInfoValues values = Host::AppInfo::Get();
        values.version = version;
        Host::AppInfo::Set(values);
    }
};

TEST_F(AppStartUpTest, TheEnvironmentAndItsKeyFollowTheStoredChoiceOnlyInATestBuild) {
    struct Case {
        bool debug;
        std::optional<int> stored;
        int entrance;
        const char* env;
        const char* key;
        Names::Env parsed;
    };
    const Case cases[] = {
        {false, std::nullopt, 3, "gold", "goldkey001", Names::Env::gold},
        {false, 2, 3, "gold", "goldkey001", Names::Env::gold},
        {true, std::nullopt, 1, "beta", "betakey001", Names::Env::beta},
        {true, 2, 2, "dev", "devkey0001", Names::Env::dev},
        {true, 3, 3, "gold", "goldkey001", Names::Env::gold},
        {true, 7, 7, "gold", "goldkey001", Names::Env::gold},
    };
    const AppInfoProvider provider;
    for (const Case& c : cases) {
        AppInfos::SetIsDebug(c.debug);
        Host::Preferences::DeleteKey(AppInfos::EnvironmentPrefKey);
        if (c.stored) Host::Preferences::SetInt(AppInfos::EnvironmentPrefKey, *c.stored);
        EXPECT_EQ(static_cast<int>(AppInfos::EntranceType()), c.entrance) << c.debug << c.stored.value_or(-1);
        EXPECT_EQ(AppInfos::Env(), c.env) << c.debug << c.stored.value_or(-1);
        EXPECT_EQ(AppInfos::ClientKey(), c.key) << c.debug << c.stored.value_or(-1);
        EXPECT_EQ(provider.Env(), c.parsed);
        EXPECT_EQ(provider.ClientKey(), c.key);
        EXPECT_EQ(provider.Debug(), c.debug);
    }
}

TEST_F(AppStartUpTest, ParseEnvKnowsOnlyTheExactGoldAndBeta) {
    const std::pair<const char*, Names::Env> cases[] = {{"gold", Names::Env::gold}, {"beta", Names::Env::beta},
                                                        {"dev", Names::Env::dev},   {"Gold", Names::Env::dev},
                                                        {"", Names::Env::dev},      {"BETA", Names::Env::dev}};
    for (const auto& [text, env] : cases) EXPECT_EQ(AppInfoProvider::ParseEnv(text), env) << text;
}

TEST_F(AppStartUpTest, TheNamesAddressFollowsEditionAndEnvironmentAndDevHasNoDomesticOne) {
    struct Case {
        bool domestic;
        Names::Env env;
        const char* address;
    };
    const Case cases[] = {{false, Names::Env::gold, "https://names.gold"},
                          {false, Names::Env::beta, "https://names.beta"},
                          {false, Names::Env::dev, "https://names.dev"},
                          {true, Names::Env::gold, "https://cn.gold"},
                          {true, Names::Env::beta, "https://cn.beta"}};
    for (const Case& c : cases) {
        AppInfos::SetIsDomesticEdition(c.domestic);
        EXPECT_EQ(AppInfoProvider::GetNamesAddress(c.env), c.address);
    }
    EXPECT_FALSE(logs().Contains("Failed to resolve names address"));
    AppInfos::SetIsDomesticEdition(true);
    EXPECT_EQ(AppInfoProvider::GetNamesAddress(Names::Env::dev), "");
    EXPECT_EQ(logs().Count("Failed to resolve names address, env: dev, domestic: True", Host::LogType::Error), 1);
    // The provider's own answer in a plain build: gold.
    AppInfos::SetIsDomesticEdition(false);
    EXPECT_EQ(AppInfoProvider().NameAddress(), "https://names.gold");
}

TEST_F(AppStartUpTest, TheResourceVersionTakesTheLargestHotfixVersionElseTheBuildNumber) {
    SetVersion("1.2.3");
    EXPECT_EQ(AppInfos::ResVersion(), "1.2.3.17584");  // nothing cached yet
    CacheSources({{"Main", "4"}});
    EXPECT_EQ(AppInfos::ResVersion(), "1.2.3.17584");
    CacheSources({{"Main", "4"}, {"hotfix", "12;15,9"}});
    EXPECT_EQ(AppInfos::ResVersion(), "1.2.3.15");
    EXPECT_EQ(AppInfoProvider().GameVersion(), "1.2.3.15");
    CacheSources({{"hotfix", "7"}});
    EXPECT_EQ(AppInfos::ResVersion(), "1.2.3.7");
}

TEST_F(AppStartUpTest, AVersionThatIsNoVersionNumberFailsEveryReadAndIsReportedOnceAtStart) {
    for (const char* good : {"1.2", "1.2.3.4", "01.2"}) EXPECT_NO_THROW(AppInfos::VersionNumber::Parse(good)) << good;
    EXPECT_EQ(AppInfos::VersionNumber::Parse("01.2").ToString(), "1.2");
    for (const char* bad : {"1", "1.2.3.4.5", "1..2", "1.2a", "-1.2", "", "v1.2"})
        EXPECT_THROW(AppInfos::VersionNumber::Parse(bad), std::invalid_argument) << bad;
    SetVersion("1.x");
    EXPECT_THROW(AppInfos::ResVersion(), std::invalid_argument);
    EXPECT_THROW(AppInfos::ResVersion(), std::invalid_argument);  // nothing was cached
    EXPECT_EQ(AppInfoProvider().GameVersion(), "");
    Qor::GameApp::I().Init();
    EXPECT_EQ(logs().Count("The application version \"1.x\" is not a version number", Host::LogType::Error), 1);
    EXPECT_TRUE(Qor::GameApp::Initialized());
}

TEST_F(AppStartUpTest, TheUdidIsRefusedUntilAllowedThenUniversalElseDeviceWithSuffixAndTail) {
    PlatformInfo& info = PlatformInfo::I();
    std::string udid = "x";
    EXPECT_FALSE(info.TryGetUDID(udid));
    EXPECT_EQ(udid, "");
    EXPECT_FALSE(logs().Contains("UDID service not available for now"));
    EXPECT_EQ(info.GetUDID(), "");
    EXPECT_EQ(logs().Count("UDID service not available for now", Host::LogType::Error), 1);
    EXPECT_EQ(AppInfoProvider().UDID(), "");

    info.MarkUDIDAvailable(true);
    info.SetUniversalUdid("universal-1");
    EXPECT_EQ(info.GetUDID(), "universal-1");
    EXPECT_TRUE(info.TryGetUDID(udid));
    EXPECT_EQ(udid, "universal-1");

    const std::string device = Vyn::Foundation::GetUDID();
    ASSERT_FALSE(device.empty());
    info.SetUniversalUdid("");
    EXPECT_EQ(info.GetUDID(), device + "@0077");
    PlatformInfo::SaveUDIDSuffix("-b");
    EXPECT_EQ(info.GetUDID(), device + "@0077");  // cached until cleared
    info.CreateNewUDIDSuffix("-c");
    EXPECT_EQ(info.GetUDID(), device + "-c@0077");
    EXPECT_EQ(AppInfoProvider().UDID(), device + "-c@0077");
    EXPECT_EQ(PlatformInfo::GetUdidSuffix(), "-c");
}

TEST_F(AppStartUpTest, TheChannelIdentifierIsComputedOnceAndANullProductGroupIsAskedAgain) {
    // Off Android and the Windows player nothing is asked: "" for the rest of the run.
    EXPECT_EQ(AppInfos::ChannelIdentifier(), "");
    Host::Platform::SetKind(Host::PlatformKind::IPhone);
    EXPECT_EQ(AppInfos::GetProductGroup(), "ios");
    Host::Platform::SetKind(Host::PlatformKind::Android);
    EXPECT_EQ(AppInfos::ChannelIdentifier(), "");
    Platform::Android::StandIns::Configure([](auto& s) { s.metaData.erase("productGroup"); });
    EXPECT_EQ(AppInfos::ProductGroup(), std::nullopt);
    Platform::Android::StandIns::Configure([](auto& s) { s.metaData["productGroup"] = std::string("group-a"); });
    EXPECT_EQ(AppInfos::ProductGroup(), "group-a");
    Platform::Android::StandIns::Configure([](auto& s) { s.metaData["productGroup"] = std::string("group-b"); });
    EXPECT_EQ(AppInfos::ProductGroup(), "group-a");
    EXPECT_EQ(AppInfos::GetProductGroup(), "group-b");
}

TEST_F(AppStartUpTest, PcDetectionAsksAndroidOnlyAndPrivacyConsentIsPresenceInTheDomesticEdition) {
    Platform::Android::StandIns::Configure([](auto& s) { s.systemFeatures = {"org.chromium.arc"}; });
    EXPECT_FALSE(AppInfos::IsVaruveVO());
    EXPECT_FALSE(AppInfoProvider().X86());
    Host::Platform::SetKind(Host::PlatformKind::Android);
    EXPECT_TRUE(AppInfos::IsVaruveVO());
    EXPECT_TRUE(AppInfos::IsPC());
    EXPECT_FALSE(AppInfos::IsVaruveVOSimulator());
    EXPECT_TRUE(AppInfoProvider().ChromeOS());

    struct Case {
        Host::PlatformKind kind;
        bool domestic;
        std::optional<int> stored;
        bool authorized, domesticAuthorized;
    };
    const Case cases[] = {
        {Host::PlatformKind::Android, false, std::nullopt, true, false},
        {Host::PlatformKind::Android, true, std::nullopt, false, false},
        {Host::PlatformKind::Android, true, 0, true, false},
        {Host::PlatformKind::Android, true, 1, true, true},
        {Host::PlatformKind::LinuxDesktop, true, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        Host::Platform::SetKind(c.kind);
        AppInfos::SetIsDomesticEdition(c.domestic);
        Host::Preferences::DeleteKey(AppInfos::AuthorizedPrefKey);
        if (c.stored) Host::Preferences::SetInt(AppInfos::AuthorizedPrefKey, *c.stored);
        EXPECT_EQ(AppInfos::IsUserPrivacyAuthorized(), c.authorized) << c.domestic << c.stored.value_or(-1);
        EXPECT_EQ(AppInfos::IsDomesticUserPrivacyAuthorized(), c.domesticAuthorized) << c.stored.value_or(-1);
    }
    Host::Preferences::DeleteKey(AppInfos::AuthorizedPrefKey);
    AppInfos::SetUserPrivacyAuthorized();
    EXPECT_EQ(Host::Preferences::GetInt(AppInfos::AuthorizedPrefKey), 1);
}

}  // namespace
