// The app-side start-up of the services layer: the adapters' order, the share adapters left out on
// x86, the start-up arguments, the entrance request's wait and restart, and the whole road
// against the loopback services (start-up, entrance, an analytics record at the stream).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Runtime/SDK/SDKManager.h"
#include "integration/Script/SDK/Entrance.h"
#include "integration/Script/SDK/SDKHandler.h"
#include "integration/Script/Share/FacebookShare.h"
#include "integration/Script/Share/WhatsAppShare.h"
#include "integration/tests/AnalyticsFixture.h"
#include "integration/tests/TestAppProvider.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/StandInScope.h"
#include "platform/android/VynNetwork.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/Names.h"

namespace Qor {
namespace {

class SDKHandlerTest : public Testing::AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        const std::string ca = Vyn::ServicesFile::Current()->Get("ca_file").value_or("");
        Platform::Android::VynNetwork::Configure([ca](auto& s) { s.extraCaFile = ca; });
    }
    std::string NamesAddress() { return set_->Server("names").Url(); }
    // Frames as long as the real time between them (at most 0.05 s): the requests' time-outs count
    // the game's time, and a clock that ran ahead of real time would time out requests that a
    // loaded machine serves slowly but surely.
    bool Run(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        auto last = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Platform::Android::AndroidThread::WaitUntilIdle();
            const auto now = std::chrono::steady_clock::now();
            Step(1, std::min(0.05f, std::chrono::duration<float>(now - last).count()));
            last = now;
        }
        return true;
    }
    Platform::Android::StandInScope scope_{Host::PlatformKind::Android};
};

TEST_F(SDKHandlerTest, TheRoadReachesTheEntranceAndTheStream) {
    SDKHandler::Init(std::make_shared<Testing::TestAppProvider>(NamesAddress(), false));
    EXPECT_NE(SDKManager::Get<WhatsAppShare>(), nullptr);
    EXPECT_NE(SDKManager::Get<FacebookShare>(), nullptr);
    EXPECT_TRUE(logs().Contains("Register SDK: [SDKStatistics]"));
    const auto info = Vyn::V3SDKManager::Instance()->appInfo;
    EXPECT_EQ(info.GameVersion, SDKHandler::BuildVersion());
    EXPECT_EQ(info.NameAddress2, "");
    EXPECT_EQ(info.InitTimeOut.count(), 0);
    EXPECT_EQ(info.ClientKey, "clientkey1");

    Host::Task<> entrance = SDKHandler::RequestEntrance();
    ASSERT_TRUE(Run([&] { return entrance.IsCompleted(); }));
    EXPECT_NO_THROW(entrance.Result());
    EXPECT_EQ(SDKHandler::VYNInitialized(), true);
    EXPECT_EQ(Entrance::GatewayAddress(), "127.0.0.1");

    SDKHandler::Statistics()->TraceUserEvent("LoginEnterGame", "param", std::vector<std::string>(9, "x"));
    ASSERT_TRUE(Run([&] {
        auto streams = set_->StreamRecords();
        for (const auto& record : streams["bi_client_pb"])
            if (record.partitionKey.ends_with("-pb_user_event")) return true;
        return false;
    }));
}

TEST_F(SDKHandlerTest, WithoutANameAddressTheStartUpFailsAndTheEntranceRestartsIt) {
    SDKHandler::Init(std::make_shared<Testing::TestAppProvider>("", true));
    EXPECT_EQ(SDKManager::Get<WhatsAppShare>(), nullptr);
    EXPECT_EQ(SDKManager::Get<FacebookShare>(), nullptr);
    EXPECT_NE(SDKHandler::Statistics(), nullptr);
    EXPECT_EQ(SDKHandler::VYNInitialized(), false);

    Host::Task<> entrance = SDKHandler::RequestEntrance();
    // Restarted, failed again at once inside it, and this call fails.
    ASSERT_TRUE(entrance.IsCompleted());
    try {
        entrance.Result();
        ADD_FAILURE() << "no failure";
    } catch (const SDK::EntranceTimeOutException& e) {
        EXPECT_STREQ(e.what(), "Failed to request entrance");
    }
    EXPECT_EQ(SDKHandler::VYNInitialized(), false);
}

TEST_F(SDKHandlerTest, WithNoServicesConfiguredTheHubIsNotStartedAndOneLineSaysSo) {
    RestartHost();  // a host without a services file
    SDKHandler::Init(std::make_shared<Testing::TestAppProvider>("", true));
    EXPECT_NE(SDKHandler::Statistics(), nullptr) << "the adapters start all the same";
    EXPECT_EQ(logs().Count(SDKHandler::kNoServicesLine, Host::LogType::Log), 1);
    EXPECT_EQ(SDKHandler::VYNInitialized(), false);
    EXPECT_FALSE(logs().Contains("", Host::LogType::Warning));
    EXPECT_FALSE(logs().Contains("", Host::LogType::Error));
    EXPECT_TRUE(set_->Server("names").Requests().empty());

    // An entrance asked for fails as after a failed start-up.
    Host::Task<> entrance = SDKHandler::RequestEntrance();
    ASSERT_TRUE(entrance.IsCompleted());
    EXPECT_THROW(entrance.Result(), SDK::EntranceTimeOutException);
    EXPECT_TRUE(logs().Contains("V3SDKManager init failed", Host::LogType::Error));
    EXPECT_EQ(logs().Count(SDKHandler::kNoServicesLine, Host::LogType::Log), 2);
}

}  // namespace
}  // namespace Qor
