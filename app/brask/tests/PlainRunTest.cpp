// The game's start over the packaged content as a player sees it: the boot scene, the title's
// intro and the first seconds of the game scene, without services and against the loopback
// services. A healthy run logs no error and no warning, but for the one line the services' start
// gives each packaged placeholder setting. And a soak: the same start against loopback
// services that are slow, fail, cut off and stall, played for a stretch, then with the faults gone;
// and services that die after boot and come back on their fixed ports.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/brask/Boot.h"
#include "common/Runtime/Utils/FrameworkHooks.h"
#include "game/tests/GameSceneFixture.h"
#include "host/base/Format.h"
#include "host/scene/SceneManager.h"
#include "host/testing/services/ServiceSet.h"
#include "integration/Script/SDK/SDKHandler.h"
#include "platform/android/VynNetwork.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "services/Runtime/Endpoints/ServicesFile.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The packaged content on the phone's stand-ins (the game scene tests' fixture), with the
// framework's heartbeat wired as the executable has it.
class PlainRunTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        Qor::FrameworkHooks::Install();
    }
    void TearDown() override {
        Qor::ResourceManagement::AssetManager::UnloadAll();
        Qor::ResourceManagement::BundleManager::UnloadAllBundles(true);
        GameSceneFixture::TearDown();
    }

    static bool Active(const char* name) {
        const Host::Scene* scene = Host::SceneManager::GetActiveScene();
        return scene && scene->name() == name;
    }
    // The set's services file, taken as the game takes the file of --services.
    void UseServices(const Host::Testing::Services::ServiceSet& set) {
        const std::string path = TempDir() + "/services.json";
        std::string error;
        ASSERT_TRUE(set.WriteServicesFile(path, error)) << error;
        auto file = Vyn::ServicesFile::Load(path, error);
        ASSERT_TRUE(file) << error;
        const std::string ca = file->Get("ca_file").value_or("");
        Platform::Android::VynNetwork::Configure([ca](auto& s) { s.extraCaFile = ca; });
        Vyn::ServicesFile::Use(std::move(*file));
    }
    // Boots the game, waits for the title (the resource system starts on worker threads), plays
    // frames of 1/60 s through the intro into the game scene, then `seconds` of it.
    void Play(float seconds) {
        Brask::App::Boot(std::nullopt).Forget();
        ASSERT_TRUE(StepUntil([] { return Active("Title"); })) << "the title did not come";
        ASSERT_TRUE(StepUntil([] { return Active("GameScene"); }, kFrame)) << "the game scene did not come";
        Step(static_cast<int>(seconds / kFrame), kFrame);
    }
};

TEST_F(PlainRunTest, WithoutServicesTheTitleAndTheGameSceneLogNoErrorAndNoWarning) {
    ASSERT_NO_FATAL_FAILURE(Play(3));
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
    EXPECT_EQ(logs().Count(Qor::SDKHandler::kNoServicesLine), 1);
    EXPECT_EQ(Qor::SDKHandler::VYNInitialized(), false) << "an entrance request fails as after a failed start";
    // The title's volume carries the effect its intro shimmers.
    EXPECT_TRUE(logs().Contains("[LoginSceneController] Beautify组件初始化成功"));
}

TEST_F(PlainRunTest, AgainstTheLoopbackServicesTheServicesStartAndNothingComplains) {
    Host::Testing::Services::ServiceSetSettings settings;
    settings.signingKey = "plain-run-signing-key";
    settings.server.threads = 4;
    Host::Testing::Services::ServiceSet set(settings);
    std::string error;
    ASSERT_TRUE(set.Start(error)) << error;
    ASSERT_NO_FATAL_FAILURE(UseServices(set));

    ASSERT_NO_FATAL_FAILURE(Play(3));
    ASSERT_TRUE(StepUntil([] { return Qor::SDKHandler::VYNInitialized().has_value(); }, kFrame));
    EXPECT_EQ(Qor::SDKHandler::VYNInitialized(), true);
    EXPECT_EQ(logs().Count("V3SDKManager Init success", Host::LogType::Log), 1);
    EXPECT_EQ(logs().Count(Qor::SDKHandler::kNoServicesLine), 0);
    EXPECT_FALSE(set.Server("names").Requests().empty());
    // The analytics records of the title and the game scene reach the stand-in stream.
    ASSERT_TRUE(StepUntil([&] { return !set.StreamRecords().empty(); }, kFrame));
    // The packaged services settings are the repository's placeholders, each named once at the
    // start; nothing else complains.
    std::vector<std::string> placeholders;
    for (const char* name :
         {"logSecretKey", "addressEchoUrl", "chatFallbackHost", "wechatOAuthHost", "wechatH5Referer"})
        placeholders.push_back(std::string("Error: [VynSettings] the setting \"") + name +
                               "\" holds the shipped placeholder: what needs it is not sent until the deployment "
                               "gives it");
    EXPECT_EQ(Complaints(), placeholders);
    // Nothing signed with the placeholder key went to the collector.
    EXPECT_TRUE(set.Server("collector").Requests().empty());
}

TEST_F(PlainRunTest, AgainstFaultyServicesTheGamePlaysOnLeavesNoRequestOpenAndStartsThemOnceWhole) {
    Host::Testing::Services::ServiceSetSettings settings;
    settings.signingKey = "plain-run-signing-key";
    settings.server.threads = 4;
    // A stall lasts as long as a player might wait, then its connection closes.
    settings.server.holdBound = std::chrono::seconds(3);
    Host::Testing::Services::ServiceSet set(settings);
    std::string error;
    ASSERT_TRUE(set.Start(error)) << error;
    auto plan = Host::Testing::Services::FaultPlan::Parse(
        "all:latency=40,5xx=15%,reset=5%,cut=5%,garbage=5%,stall=5%,seed=109", error);
    ASSERT_TRUE(plan) << error;
    ASSERT_TRUE(set.SetFaults(*plan, error)) << error;
    ASSERT_NO_FATAL_FAILURE(UseServices(set));

    // The faults for twenty seconds of this machine's time: the game plays every frame.
    ASSERT_NO_FATAL_FAILURE(Play(3));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int frames = 0;
    while (std::chrono::steady_clock::now() < until) {
        Step(1, kFrame);
        ++frames;
    }
    EXPECT_TRUE(Active("GameScene"));

    // The faults gone: the services layer comes up and the analytics records reach the stream.
    set.SetFaults({}, error);
    ASSERT_TRUE(StepUntil([] { return Qor::SDKHandler::VYNInitialized() == true; }, kFrame, std::chrono::seconds(60)))
        << "the services layer did not come up once the services were whole";
    ASSERT_TRUE(StepUntil([&] { return !set.StreamRecords().empty(); }, kFrame, std::chrono::seconds(60)));
    EXPECT_TRUE(Active("GameScene"));

    // Every request is answered, or meets its fault; none is left open. A record reaches the
    // stream while its request is still being answered, so the count waits for the answers.
    std::map<Host::Testing::Services::Fault, int> met;
    int requests = 0, open = 0;
    const auto count = [&] {
        met.clear();
        requests = open = 0;
        for (auto* server : set.Servers())
            for (const auto& r : server->Requests()) {
                ++requests;
                ++met[r.fault];
                open += r.status == 0 && r.fault == Host::Testing::Services::Fault::None;
            }
        return open == 0;
    };
    StepUntil(count, kFrame, std::chrono::seconds(10));
    std::string summary = Host::Format("soak: {0} frames, {1} requests", frames, requests);
    for (const auto& [fault, count] : met) summary += Host::Format(", {0} {1}", fault, count);
    std::printf("%s, %d left open\n", summary.c_str(), open);
    EXPECT_EQ(open, 0);
    EXPECT_GT(requests - met[Host::Testing::Services::Fault::None], 0) << "the faults were met";
}

TEST_F(PlainRunTest, ServicesThatDieAfterBootAndComeBackOnTheirPortsGetTheRecordsAgain) {
    Host::Testing::Services::ServiceSetSettings settings;
    settings.tls = false;  // the set started again makes an authority of its own
    settings.signingKey = "plain-run-signing-key";
    settings.server.threads = 2;
    std::string error;
    auto set = Host::Testing::Services::StartOnFixedPorts(settings, error);
    ASSERT_TRUE(set) << error;
    settings.portBase = set->Settings().portBase;
    ASSERT_NO_FATAL_FAILURE(UseServices(*set));
    ASSERT_NO_FATAL_FAILURE(Play(3));
    ASSERT_TRUE(StepUntil([] { return Qor::SDKHandler::VYNInitialized() == true; }, kFrame));
    ASSERT_TRUE(StepUntil([&] { return !set->StreamRecords().empty(); }, kFrame));

    // Gone for ten seconds of play, then back on the same ports.
    set.reset();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) Step(1, kFrame);
    EXPECT_TRUE(Active("GameScene"));
    Host::Testing::Services::ServiceSet again(settings);
    ASSERT_TRUE(again.Start(error)) << error;
    const auto asked = [&] {
        std::size_t n = 0;
        for (auto* server : again.Servers()) n += server->Requests().size();
        return n;
    };
    EXPECT_TRUE(StepUntil([&] { return asked() > 0; }, kFrame, std::chrono::seconds(60)))
        << "nothing came to the services started again";
    EXPECT_TRUE(StepUntil([&] { return !again.StreamRecords().empty(); }, kFrame, std::chrono::seconds(60)))
        << "no analytics record came to the services started again";
    std::string servers;
    for (auto* server : again.Servers())
        if (!server->Requests().empty()) servers += " " + server->Name();
    std::printf("found again:%s\n", servers.c_str());
    EXPECT_TRUE(Active("GameScene"));
}

}  // namespace
