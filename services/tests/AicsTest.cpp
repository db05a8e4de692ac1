// The customer-service bridge against the library's stand-in: what the start-up hands the library,
// the library missing, and the unread count's way to the main thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "host/base/Threads.h"
#include "host/device/SystemInfo.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInScope.h"
#include "platform/android/VynAics.h"
#include "services/Runtime/Aics/AicsParamConfig.h"
#include "services/Runtime/Aics/SDKAicsManager.h"
#include "services/Runtime/Core/SDKAppInfo.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Core/VynThreadMgr.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/tests/VynLogFixture.h"

namespace Vyn::Testing {
namespace {

using Platform::Android::VynAics;
using SDK::AICS::AicsParamConfig;
using SDK::AICS::SDKAicsManager;

class AicsTest : public VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        ASSERT_NE(V3SDKManager::Instance(), nullptr);
        Utils::LogUtil::SetInternalLogEnable(true);
    }
    Platform::Android::StandInScope scope_{Host::PlatformKind::Android};
};

TEST_F(AicsTest, UpdateConfigStartsTheLibraryWithTheRecordAndMakesItCurrent) {
    SDKAppInfo::Use({"j57", "1.2.3"});
    Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("jwt-1");
    auto config = std::make_shared<AicsParamConfig>();
    EXPECT_EQ(config->GameId, "j57");
    EXPECT_EQ(config->AccountToken, "jwt-1");
    config->Udid = "u-1";
    config->GameLanguage = "de";
    config->GameVersion = "1.2.3";
    config->PlayerId = "42";
    config->LogFilePath = "/logs/now.log";
    config->LogFilePaths = {"/logs/a.log", "/logs/b.log"};
    config->CustomParams["tags"] = nlohmann::json::array({"a", "b"});
    config->CustomParams["level"] = 5;
    config->CustomParams["name"] = "x";
    config->CustomParams["big"] = 5000000000LL;
    config->CustomParams["vip"] = true;
    config->CustomParams["box"] = nlohmann::json{{"k", 1}};

    EXPECT_TRUE(SDKAicsManager::Instance().UpdateConfig(config));
    EXPECT_EQ(AicsParamConfig::Current(), config);
    EXPECT_EQ(
        VynAics::Calls(),
        (std::vector<std::string>{"isUseIjkPlayer true", "setDeviceId " + Host::SystemInfo::DeviceUniqueIdentifier(),
                                  "initWithGameId j57 u-1  jwt-1 de 1.2.3 42 /logs/now.log /logs/a.log,/logs/b.log"}));

    // Each entry as "key type:value", the Java type it was put as.
    std::vector<std::string> got;
    for (const auto& [key, value] : VynAics::InitParams()) {
        if (const auto* text = std::get_if<std::string>(&value)) got.push_back(key + " String:" + *text);
        if (const auto* n = std::get_if<std::int32_t>(&value)) got.push_back(key + " int:" + std::to_string(*n));
        if (const auto* n = std::get_if<std::int64_t>(&value)) got.push_back(key + " long:" + std::to_string(*n));
        if (const auto* flag = std::get_if<bool>(&value)) got.push_back(key + " boolean:" + (*flag ? "true" : "false"));
    }
    EXPECT_EQ(got, (std::vector<std::string>{R"(tags String:["a","b"])", "level int:5", "name String:x",
                                             "big long:5000000000", "vip boolean:true", R"(box String:{"k":1})"}));
    EXPECT_TRUE(logs().Contains("SDKAicsManager UpdateConfig"));
}

TEST_F(AicsTest, WithoutTheLibraryEveryOperationLogsAndAnswersFalseAndTheNextOneTriesAgain) {
    Platform::Android::Bridge::SetMissing(SDKAicsManager::AndroidClass);
    SDKAicsManager& manager = SDKAicsManager::Instance();
    EXPECT_FALSE(manager.IsAicsShowing());
    EXPECT_FALSE(manager.UpdateConfig(AicsParamConfig::Current()));
    manager.SetUnreadMessageListener([](std::int32_t) { ADD_FAILURE() << "no listener without the library"; });
    manager.ShowAllFaqSections();
    manager.OpenQuestionnairePage("q-1", "s-2");
    EXPECT_EQ(logs().Count("GetAndroidAicsInstance e: "), 5);
    EXPECT_TRUE(VynAics::Calls().empty());

    Platform::Android::Bridge::SetMissing(SDKAicsManager::AndroidClass, false);
    manager.ShowAllFaqSections("diagnose?");
    manager.OpenQuestionnairePage("q-1", "s-2");
    EXPECT_TRUE(manager.IsAicsShowing()) << "an opened page is on screen";
    EXPECT_EQ(VynAics::Calls(),
              (std::vector<std::string>{"openAiCustomService diagnose?", "openQuestionnaire q-1 s-2   "}));
}

TEST_F(AicsTest, AnUnreadCountReachesTheCallbackSetWhenItIsPumped) {
    std::vector<std::string> heard;
    SDKAicsManager::Instance().SetUnreadMessageListener(
        [&](std::int32_t n) { heard.push_back("first " + std::to_string(n)); });
    ASSERT_TRUE(VynAics::NotifyUnread(3));
    Platform::Android::AndroidThread::WaitUntilIdle();
    EXPECT_TRUE(heard.empty()) << "delivered on the main thread's pump only";
    EXPECT_TRUE(logs().Contains("Android UnreadMessageListener onResult unreadMessageCount: 3"));

    // A callback set before the pump takes the count waiting for it.
    SDKAicsManager::Instance().SetUnreadMessageListener([&](std::int32_t n) {
        EXPECT_TRUE(Host::Threads::IsMainThread());
        heard.push_back("second " + std::to_string(n));
    });
    VynThreadMgr::FixedUpdate();
    EXPECT_EQ(heard, std::vector<std::string>{"second 3"});
}

}  // namespace
}  // namespace Vyn::Testing
