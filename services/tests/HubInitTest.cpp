// The hub's start-up against the loopback name service: the race of the name addresses, the
// cached answer, the time-out (also before the device identity settles), the answer for no
// address, the statistics upload on either outcome and a pump that could not be installed.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/device/AdvertisingIdentifier.h"
#include "host/object/World.h"
#include "host/storage/Preferences.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Endpoints/PlainHttp.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/tests/RequestsFixture.h"

namespace {

using Vyn::Names;
using Vyn::V3SDKManager;
using Answer = std::tuple<bool, std::string, std::string>;

class HubInitTest : public Vyn::Testing::RequestsFixture {
protected:
    void SetUp() override {
        RequestsFixture::SetUp();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
    }
    V3SDKManager& hub() { return *V3SDKManager::Instance(); }
    Vyn::SDKAppInfo Info(const std::string& first, const std::string& second = "") {
        Vyn::SDKAppInfo info;
        info.GameId = "g1";
        info.GameVersion = "1.0";
        info.NameAddress = first;
        info.NameAddress2 = second;
        return info;
    }
    // Starts the hub and waits for its one answer.
    Answer Start(Vyn::SDKAppInfo info) {
        std::optional<Answer> got;
        hub().Init(std::move(info), [&](bool ok, const std::string& message, const std::string& data) {
            EXPECT_FALSE(got.has_value()) << "answered twice";
            got.emplace(ok, message, data);
        });
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        return got.value_or(Answer{false, "no answer", ""});
    }
    // The start-up's key log with this message reaches the upload queue, or is dropped there while
    // the server's switches leave batch logs off.
    bool KeyLogged(const std::string& message) {
        return PumpUntil([&] {
            if (logs().Contains("SaveBatchLog, do nothing, action=V3SdkManager_Init, msg=" + message + ","))
                return true;
            for (const auto& record : Vyn::Utils::UploadLogUtil::Instance()->QueuedRecords())
                for (const auto& [key, value] : record)
                    if (key == "message" && value == message) return true;
            return false;
        });
    }
    void PumpFor(std::chrono::milliseconds span) {
        const auto end = std::chrono::steady_clock::now() + span;
        PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    }
    std::size_t SwitchProbes() { return Server("names").Requests("/sdkswitch").size(); }
    // The upload pass of earlier runs' HTTP statistics has been started (once per run).
    bool StatsUploadStarted() { return logs().Count("uploadFileIfNeed called, thread=") == 1; }
};

TEST_F(HubInitTest, BlankNameAddressesAnswerInsideTheCallAndInstallNothing) {
    std::optional<Answer> got;
    std::optional<bool> foundation;
    hub().Init(
        Info(" ", ""), [&](bool ok, const std::string& m, const std::string& d) { got.emplace(ok, m, d); },
        [&](bool ok) { foundation = ok; });
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, (Answer{false, V3SDKManager::kEmptyNameAddressMessage, ""}));
    EXPECT_EQ(foundation, false);
    EXPECT_FALSE(hub().HasRegisterUpdate());
    EXPECT_TRUE(logs().Contains("Name address list count less than zero, Check and set it into SDKAppInfo."));
}

TEST_F(HubInitTest, TheFirstSuccessfulProbeChoosesTheAddress) {
    const std::string failing = Server("names").Url("/missing");
    const Answer answer = Start(Info(failing, NamesAddress()));
    EXPECT_TRUE(std::get<0>(answer)) << std::get<1>(answer);
    EXPECT_EQ(Names::SharedInstance().NameIndex, 1);
    EXPECT_EQ(Names::SharedInstance().CurrentNameAddress, NamesAddress());
    EXPECT_TRUE(hub().isInit);
    EXPECT_TRUE(hub().HasRegisterUpdate());
    EXPECT_TRUE(KeyLogged("sdkInt success"));
    EXPECT_TRUE(logs().Contains("GetSDKSwitch success, address = " + NamesAddress()));
    EXPECT_TRUE(StatsUploadStarted());
}

TEST_F(HubInitTest, WhenEveryProbeFailsTheFirstAddressIsUsed) {
    const std::string first = Server("names").Url("/one");
    const Answer answer = Start(Info(first, Server("names").Url("/two")));
    EXPECT_FALSE(std::get<0>(answer));
    EXPECT_EQ(std::get<2>(answer), "Name Init Failed!");
    EXPECT_EQ(Names::SharedInstance().NameIndex, Names::DefaultNameIndex);
    EXPECT_EQ(Names::SharedInstance().CurrentNameAddress, first);
    EXPECT_EQ(Server("names").Requests("/one/batchlocate").size(), 1u);
    EXPECT_FALSE(hub().isInit);
    EXPECT_TRUE(KeyLogged("sdkInt fail:Name Init Failed!"));
    EXPECT_TRUE(StatsUploadStarted()) << "the earlier runs' statistics go up after a failed start too";
}

TEST_F(HubInitTest, ACachedNameAnswerComesFirst) {
    nlohmann::json entry;
    for (const std::string suffix : {"", "2", "3"})
        entry.update({{"schema" + suffix, "https"}, {"host" + suffix, "cached.example"},
                      {"https_port" + suffix, "443"}, {"port" + suffix, 80}, {"path" + suffix, ""}});
    const std::string cached = nlohmann::json{{"servers", {{"gateway2", entry}}}}.dump();
    Host::Preferences::SetString(Names::CacheKey("g1", Names::Env::gold), cached);
    const Answer answer = Start(Info(NamesAddress()));
    EXPECT_EQ(answer, (Answer{true, "Names init finished with cached data.", cached}));
    // The fresh answer is still asked for.
    EXPECT_TRUE(PumpUntil([&] { return Server("names").Requests("/batchlocate").size() == 1; }));
}

TEST_F(HubInitTest, TheTimeOutIsArmedInWholeSecondsAndAnswersOnce) {
    const auto timers = Vyn::Utils::TimerManager::Instance();
    auto info = Info(NamesAddress());
    info.InitTimeOut = std::chrono::milliseconds(500);
    hub().Init(info, nullptr);
    EXPECT_FALSE(timers->HasTimer(V3SDKManager::_timeoutTimerId));

    info.InitTimeOut = std::chrono::milliseconds(1900);
    Server("names").HoldNext("/sdkswitch", 1);
    std::vector<Answer> answers;
    hub().Init(info, [&](bool ok, const std::string& m, const std::string& d) { answers.emplace_back(ok, m, d); });
    EXPECT_FLOAT_EQ(timers->GetRemainingTime(V3SDKManager::_timeoutTimerId), 1.0f);
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers.front(), (Answer{false, V3SDKManager::kInitTimeoutMessage, ""}));
    EXPECT_FALSE(timers->HasTimer(V3SDKManager::_timeoutTimerId));
    EXPECT_TRUE(KeyLogged(V3SDKManager::kInitTimeoutMessage));
    // The probe let through after the time-out starts no name service.
    Server("names").Release();
    PumpFor(std::chrono::milliseconds(500));
    EXPECT_TRUE(Server("names").Requests("/batchlocate").empty());
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_FALSE(hub().isInit);
}

TEST_F(HubInitTest, WithoutACallbackNoProbeIsSent) {
    std::optional<bool> foundation;
    hub().Init(Info(NamesAddress()), nullptr, [&](bool ok) { foundation = ok; });
    EXPECT_TRUE(hub().HasRegisterUpdate());
    PumpFor(std::chrono::milliseconds(500));
    EXPECT_EQ(SwitchProbes(), 0u);
    EXPECT_FALSE(foundation.has_value());
}

TEST_F(HubInitTest, ATimeOutBeforeTheDeviceIdentitySettlesSendsNoProbe) {
    // The advertising id is asked for and its answer held back: the identity is not settled.
    Host::AdvertisingIdentifier::SetSupported(true);
    Host::AdvertisingIdentifier::SetImmediateReply(std::nullopt);
    auto info = Info(NamesAddress());
    info.InitTimeOut = std::chrono::milliseconds(1000);
    std::vector<Answer> answers;
    std::optional<bool> foundation;
    hub().Init(
        info, [&](bool ok, const std::string& m, const std::string& d) { answers.emplace_back(ok, m, d); },
        [&](bool ok) { foundation = ok; });
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers.front(), (Answer{false, V3SDKManager::kInitTimeoutMessage, ""}));
    EXPECT_FALSE(foundation.has_value());

    // The identity settles afterwards: nothing is probed, nothing more is told.
    EXPECT_GE(Host::AdvertisingIdentifier::Deliver({"ad-0001"}), 1);
    ASSERT_TRUE(PumpUntil([&] { return logs().Contains("Finish init foundation.succeed=True"); }));
    PumpFor(std::chrono::milliseconds(500));
    EXPECT_EQ(SwitchProbes(), 0u);
    EXPECT_TRUE(Server("names").Requests("/batchlocate").empty());
    EXPECT_FALSE(foundation.has_value());
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_FALSE(hub().isInit);
    EXPECT_EQ(logs().Count("uploadFileIfNeed called, thread="), 0);
}

TEST_F(HubInitTest, APumpThatCannotBeInstalledIsAKeyLogAndTheNextCallTriesAgain) {
    Host::World* world = Host::World::Current();
    ASSERT_NE(world, nullptr);
    Host::World::SetCurrent(nullptr);
    hub().RegisterUpdate();
    Host::World::SetCurrent(world);
    const std::string line = "SDKManager registerUpdate cause exception inner, e = no world runs";
    EXPECT_FALSE(hub().HasRegisterUpdate());
    EXPECT_TRUE(logs().Contains(line));
    EXPECT_TRUE(KeyLogged(line));

    // The start-up installs it then.
    const Answer answer = Start(Info(NamesAddress()));
    EXPECT_TRUE(std::get<0>(answer)) << std::get<1>(answer);
    EXPECT_TRUE(hub().HasRegisterUpdate());
    EXPECT_EQ(logs().Count("Start register new Update."), 2);
}

}  // namespace

TEST_F(HubInitTest, TheDeploymentsSettingAllowsPlainHttpAtStart) {
    Vyn::PlainHttp::Allow(false);
    ASSERT_FALSE(Vyn::PlainHttp::Permits("http://names.example/"));
    auto settings = *Vyn::Utils::VynSettings::Current();
    settings.allowPlainHttp = true;
    Vyn::Utils::VynSettings::Use(settings);
    const Answer answer = Start(Info(NamesAddress()));
    EXPECT_TRUE(std::get<0>(answer)) << std::get<1>(answer);
    EXPECT_TRUE(Vyn::PlainHttp::Permits("http://names.example/"));
}
