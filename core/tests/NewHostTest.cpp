/*
 * Checks that what the static managers remember belongs to one run of the host. One test fills
 * quality levels, handlers, tracks, caches and a singleton, restarts the host and reads them
 * again; the other calls the managers with no host running and expects defaults. In the first, the
 * ASSERTs before the restart matter as much as the EXPECTs after it, since state that was never
 * set would also read as cleared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/Runtime/Debug/Log/AssetLogger.h"
#include "core/Runtime/Debug/Log/LogDispatcher.h"
#include "core/Runtime/Utils/AwakeSingletonMonoBehaviour.h"
#include "core/Runtime/Utils/GameQuality.h"
#include "core/Runtime/Utils/IGameQualityChangeHandler.h"
#include "core/Runtime/Utils/OnDemandRendingMgr.h"
#include "core/Runtime/Utils/PlatformUtil.h"
#include "core/Runtime/Utils/QualityRedirect.h"
#include "core/Runtime/Utils/ShaderVariantGroup.h"
#include "core/Runtime/Utils/ShaderVariantMgr.h"
#include "core/Runtime/Utils/TrackMgr.h"
#include "host/device/SystemInfoOverride.h"
#include "host/render/Screen.h"
#include "host/testing/LogCapture.h"
#include "resources/tests/HandleFixture.h"

namespace {

using Qor::GameQuality;
using Qor::PlatformUtil;
using Qor::TrackMgr;
using Qor::LOD::QualityRedirect;
using Qor::ResourceManagement::ShaderVariantMgr;
using Q = Qor::GameQuality::RenderQuality;

// The handlers outlive the restart on the test's stack, so a registration that survived it would
// show up as a further call.
struct CountingHandler : Qor::IGameQualityChangeHandler {
    int calls = 0;
    void OnQualityChanged(Q, Q) override { ++calls; }
};

class Compass : public Qor::AwakeSingletonMonoBehaviour<Compass> {};

// Every manager that keeps state for a run of the app, used on one host and read on the next.
class NewHostTest : public Qor::ResourceManagement::Testing::HandleFixture {
protected:
    // A device whose /proc/cpuinfo names `hardware`.
    Host::SystemInfoValues Device(const std::string& hardware) const {
        const std::string root = TempDir() + "/device";
        std::filesystem::create_directories(root + "/proc");
        // Both calls in the test write this same file, the second replacing the first's content.
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // on return.
        std::ofstream(root + "/proc/cpuinfo", std::ios::binary) << "Hardware\t: " << hardware << "\n";
        Host::SystemInfoValues v;
        v.fileRoot = root;
        return v;
    }
};

TEST_F(NewHostTest, NothingOfOneHostIsSeenOnTheNext) {
    Host::SystemInfoOverride device(Device("Kirin 980"));
    Host::Screen::SetResolution(2400, 1080);
    // Called for its effect: the decision leaves a non-zero check code for the restart to clear.
    GameQuality::Quality();  // the default decision
    ASSERT_NE(GameQuality::DefaultQualityCheckCode(), 0u);
    ASSERT_EQ(GameQuality::RawScreenWidth(), 2400);
    // The flag stores the level, which is why the next host reads HighQuality back. The call comes
    // before the subscriptions, so it does not add to their counts.
    GameQuality::SetQuality(Q::HighQuality, true);
    int heard = 0;
    GameQuality::QualityChanged().Add(this, [&](Q, Q) { ++heard; });
    CountingHandler handler, redirected;
    GameQuality::RegisterQualityChangeHandler(&handler);
    QualityRedirect::RegisterQualityChangeHandler(&redirected);
    GameQuality::SetQuality(Q::LowQuality, false);  // in effect, but not stored
    QualityRedirect::SetRenderQuality(Q::MediumQuality);
    ASSERT_EQ(PlatformUtil::GetCpuHardware(), "Kirin 980");
    // Stays in force across the restart: the new host must read this name, while the current one
    // keeps what it cached.
    Host::SystemInfoOverride changed(Device("Something Else"));
    ASSERT_EQ(PlatformUtil::GetCpuHardware(), "Kirin 980");  // cached
    WriteContent("Resources/Tracks/Arc.json", R"({"asset": "TrackInfo", "fields": {"TrackTime": 3}})");
    WriteContent("Resources/TrackList.json",
                 R"({"asset": "Qor.TrackAssetList", "fields": {"assets": ["Tracks/Arc"]}})");
    PackBundles("bundle tracks\nResources\n");
    // The manifest puts both assets in the bundle and maps addresses to paths. The list names
    // Tracks/Arc, and the track is then asked for as Arc.
    UseManifest({{"tracks"}}, {{"Resources/TrackList.json", "tracks"}, {"Resources/Tracks/Arc.json", "tracks"}},
                Addresses({{"TrackList", "Resources/TrackList.json"}, {"Tracks/Arc", "Resources/Tracks/Arc.json"}}));
    TrackMgr::Init("TrackList");
    ASSERT_NE(TrackMgr::GetTrack("Arc"), nullptr);
    ShaderVariantMgr::AddWarmedUp("battle");
    Qor::OnDemandRendingMgr::Init();
    Qor::OnDemandRendingMgr::EnableExclusive("menu");
    Create("Compass")->AddComponent<Compass>();
    // One change of the level in effect reached both GameQuality subscribers, and one redirect
    // reached the other handler. These counts are the baseline for the checks after the restart.
    ASSERT_EQ(heard, 1);
    ASSERT_EQ(handler.calls, 1);
    ASSERT_EQ(redirected.calls, 1);

    RestartHost();
    EXPECT_EQ(GameQuality::RawScreenWidth(), 1920);  // the new host's screen
    // Neither the redirect nor the level in effect: the stored level, without a default decision.
    EXPECT_EQ(QualityRedirect::RenderQuality(), Q::HighQuality);
    EXPECT_EQ(GameQuality::DefaultQualityCheckCode(), 0u);
    EXPECT_EQ(GameQuality::QualityChanged().Count(), 0u);
    // Changes on the new host must not reach the old subscribers, so the three counts stay at 1.
    GameQuality::SetQuality(Q::MediumQuality, true);
    QualityRedirect::SetRenderQuality(Q::LowQuality);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(handler.calls, 1);
    EXPECT_EQ(redirected.calls, 1);
    EXPECT_EQ(PlatformUtil::GetCpuHardware(), "Something Else");
    EXPECT_EQ(TrackMgr::GetTrack("Arc"), nullptr);
    EXPECT_FALSE(ShaderVariantMgr::IsWarmedUp("battle"));
    EXPECT_EQ(Qor::OnDemandRendingMgr::Strategy(), nullptr);
    EXPECT_FALSE(Qor::OnDemandRendingMgr::IsExclusive());
    EXPECT_EQ(Compass::Instance(), nullptr);
    // Asking for a missing singleton returns null and also logs an error, hence the one line.
    EXPECT_EQ(logs().Count("SingletonMonoBehaviour Object have no be init. type = ", Host::LogType::Error), 1);
}

// Without a running host every call answers what a fresh run would and changes nothing.
class NoHostTest : public ::testing::Test {
protected:
    // The console setting is not tied to the fixture, so TearDown has to turn it back on for later
    // tests; log_ still captures the lines.
    void SetUp() override { Host::Log::SetConsoleEnabled(false); }
    void TearDown() override { Host::Log::SetConsoleEnabled(true); }
    Host::Testing::LogCapture log_;
};

TEST_F(NoHostTest, CallsDoNothingAndReadsAnswerAFreshRun) {
    int heard = 0;
    GameQuality::QualityChanged().Add(&heard, [&](Q, Q) { ++heard; });
    CountingHandler handler;
    GameQuality::RegisterQualityChangeHandler(&handler);
    QualityRedirect::QualityChanged().Add(&heard, [&](Q, Q) { ++heard; });
    QualityRedirect::RegisterQualityChangeHandler(&handler);
    GameQuality::Init();
    GameQuality::SetQuality(Q::LowQuality, true);
    GameQuality::SetTargetFrameRate(45, true);
    GameQuality::ApplyQuality();
    GameQuality::ApplyQualityShader();
    GameQuality::ApplyQualityScreen();
    GameQuality::ApplyQualityFPS();
    GameQuality::NotifyQualityChanged(Q::LowQuality, Q::HighQuality);
    GameQuality::SetUsingVariant("hd");
    QualityRedirect::SetRenderQuality(Q::MediumQuality);
    // The LowQuality and the rate of 45 set above have left no trace: the level is Undefined and
    // the default rate 60.
    EXPECT_EQ(GameQuality::Quality(), Q::Undefined);
    EXPECT_EQ(QualityRedirect::RenderQuality(), Q::Undefined);
    EXPECT_EQ(GameQuality::GetDefaultTargetRate(), 60);
    EXPECT_EQ(GameQuality::RawScreenWidth(), 0);
    EXPECT_EQ(GameQuality::RawScreenHeight(), 0);
    EXPECT_EQ(GameQuality::QualityChanged().Count(), 0u);
    EXPECT_EQ(QualityRedirect::QualityChanged().Count(), 0u);
    GameQuality::GetDefaultQualityEnum();  // the device's decision, not kept
    EXPECT_EQ(GameQuality::DefaultQualityCheckCode(), 0u);
    EXPECT_EQ(GameQuality::UsingVariant(), "");
    EXPECT_FALSE(GameQuality::ChangeVariantByQuality());
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(handler.calls, 0);
    // The registration never took hold, so this removes a handler that is not there and must do so
    // quietly.
    GameQuality::UnregisterQualityChangeHandler(&handler);
    QualityRedirect::UnregisterQualityChangeHandler(&handler);

    using Qor::OnDemandRendingMgr;
    OnDemandRendingMgr::Init();
    OnDemandRendingMgr::Execute(Qor::EDemandRendingStyle::TimeLeft, 3.0f);
    OnDemandRendingMgr::EnableExclusive("menu");
    OnDemandRendingMgr::Update();
    OnDemandRendingMgr::SetRenderInterval();
    // With a host but before Init, Execute would at least record the style and its 3 seconds;
    // without a host not even that is kept.
    EXPECT_EQ(OnDemandRendingMgr::Strategy(), nullptr);
    EXPECT_EQ(OnDemandRendingMgr::RenderStyle(), Qor::EDemandRendingStyle::None);
    EXPECT_EQ(OnDemandRendingMgr::TimeLeft(), 0.0f);
    EXPECT_FALSE(OnDemandRendingMgr::IsExclusive());
    EXPECT_EQ(OnDemandRendingMgr::ExclusiveName(), "");
    // These have no result to compare: they pass by returning and by adding no log line, which the
    // total at the end covers.
    OnDemandRendingMgr::DisableExclusive();
    OnDemandRendingMgr::Close();
    OnDemandRendingMgr::OnQualityChanged();
    OnDemandRendingMgr::DeInit();

    Qor::ResourceManagement::ShaderVariantGroup group{"battle", {{Q::LowQuality, {}}, {Q::HighQuality, {}}}};
    ShaderVariantMgr::Prepare();
    ShaderVariantMgr::WarmUp("battle");
    ShaderVariantMgr::AddWarmedUp("ui");
    ShaderVariantMgr::MarkMultiQualityGroup(group);
    EXPECT_FALSE(ShaderVariantMgr::Initialized());
    EXPECT_FALSE(ShaderVariantMgr::IsWarmedUp("ui"));
    EXPECT_FALSE(ShaderVariantMgr::IsMultiQuality("battle"));
    ShaderVariantMgr::RemoveWarmedUp("ui");
    ShaderVariantMgr::OnQualityChanged(Q::LowQuality, Q::HighQuality);

    // Asked every time, nothing kept.
    PlatformUtil::ResetCaches();
    EXPECT_FALSE(PlatformUtil::IsVaruveVO());
    EXPECT_FALSE(PlatformUtil::IsVaruveVOSimulator());
    // The value depends on the machine running the test, so it is not compared.
    PlatformUtil::GetCpuHardware();

    TrackMgr::Init("TrackList");
    TrackMgr::LoadTrackResource();
    TrackMgr::ReloadTrackResource();
    EXPECT_EQ(TrackMgr::GetTrack("Arc"), nullptr);
    TrackMgr::DeInit();

    Qor::LogDispatcher::Init();
    EXPECT_EQ(Qor::LogDispatcher::LogFilePath(), "");
    Qor::LogDispatcher::DeInit();
    AssetLogger::Start();
    AssetLogger::LogAsset("prefab/Coin");
    AssetLogger::Finish();

    EXPECT_EQ(Compass::Instance(), nullptr);
    // The line a fresh run gives too, and no other.
    EXPECT_EQ(log_.Count("SingletonMonoBehaviour Object have no be init. type = ", Host::LogType::Error), 1);
    // log_ has captured since the fixture was built, so a total of one means that all the calls
    // above except Instance() were silent.
    EXPECT_EQ(log_.Lines().size(), 1u);
}

}  // namespace
