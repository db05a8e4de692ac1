// The customer-service bridge against the library's stand-in: what the start-up hands the library,
// the pages, diagnosis, protection and reports with their argument orders, the library missing,
// the listeners' way to the main thread, and the account token kept out of every line.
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
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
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
        // A fatal failure in SetUp keeps the test body from running, so the tests may dereference
        // the instance without checking it.
        ASSERT_NE(V3SDKManager::Instance(), nullptr);
        // The tests look for the bridge's internal log lines, so internal logging is switched on
        // before any of them runs.
        Utils::LogUtil::SetInternalLogEnable(true);
    }
    // As a member it exists before SetUp and until after TearDown, so the base fixture's set-up
    // and clean-up also run with Android as the platform.
    Platform::Android::StandInScope scope_{Host::PlatformKind::Android};
};

TEST_F(AicsTest, UpdateConfigStartsTheLibraryWithTheRecordAndMakesItCurrent) {
    // The app info and the token must be set before the config is created, because a new config
    // already carries both, as the two checks after make_shared show.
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
    // 5000000000 is above the 32-bit maximum of 2147483647, so it has to be put as a long, while 5
    // above goes as an int.
    config->CustomParams["big"] = 5000000000LL;
    config->CustomParams["vip"] = true;
    config->CustomParams["box"] = nlohmann::json{{"k", 1}};

    EXPECT_TRUE(SDKAicsManager::Instance().UpdateConfig(config));
    // Compares the pointers: the current config is this very object, not an equal copy.
    EXPECT_EQ(AicsParamConfig::Current(), config);
    // The player choice and the device id have to reach the library before initWithGameId. The
    // double space after u-1 is an argument left empty, and the two log paths arrive joined by a
    // comma.
    EXPECT_EQ(
        VynAics::Calls(),
        (std::vector<std::string>{"isUseIjkPlayer true", "setDeviceId " + Host::SystemInfo::DeviceUniqueIdentifier(),
                                  "initWithGameId j57 u-1  jwt-1 de 1.2.3 42 /logs/now.log /logs/a.log,/logs/b.log"}));

    // Each entry as "key type:value", the Java type it was put as.
    std::vector<std::string> got;
    // A variant holds one alternative at a time, so each entry adds exactly one line. The expected
    // list follows the order of assignment, not the alphabet, and arrays and objects arrive as
    // String with their JSON text.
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
    // Makes the library's class impossible to find, as in an app built without it.
    Platform::Android::Bridge::SetMissing(SDKAicsManager::AndroidClass);
    SDKAicsManager& manager = SDKAicsManager::Instance();
    EXPECT_FALSE(manager.IsAicsShowing());
    EXPECT_FALSE(manager.UpdateConfig(AicsParamConfig::Current()));
    manager.SetUnreadMessageListener([](std::int32_t) { ADD_FAILURE() << "no listener without the library"; });
    manager.ShowAllFaqSections();
    manager.OpenQuestionnairePage("q-1", "s-2");
    // One line for each of the five calls above, including the two that return false.
    EXPECT_EQ(logs().Count("GetAndroidAicsInstance e: "), 5);
    EXPECT_TRUE(VynAics::Calls().empty());

    // The failed lookup is not remembered: the same manager finds the class on its next call.
    Platform::Android::Bridge::SetMissing(SDKAicsManager::AndroidClass, false);
    manager.ShowAllFaqSections("diagnose?");
    manager.OpenQuestionnairePage("q-1", "s-2");
    EXPECT_TRUE(manager.IsAicsShowing()) << "an opened page is on screen";
    // Holds only the two calls made after the class came back, so the earlier ones were dropped
    // and not kept for later. The trailing spaces belong to the expected text and stand for empty
    // arguments.
    EXPECT_EQ(VynAics::Calls(),
              (std::vector<std::string>{"openAiCustomService diagnose?", "openQuestionnaire q-1 s-2   "}));
}

TEST_F(AicsTest, AnUnreadCountReachesTheCallbackSetWhenItIsPumped) {
    std::vector<std::string> heard;
    SDKAicsManager::Instance().SetUnreadMessageListener(
        [&](std::int32_t n) { heard.push_back("first " + std::to_string(n)); });
    ASSERT_TRUE(VynAics::NotifyUnread(3));
    // Lets the Android thread finish first; otherwise an empty list could simply mean that the
    // count had not arrived yet.
    Platform::Android::AndroidThread::WaitUntilIdle();
    EXPECT_TRUE(heard.empty()) << "delivered on the main thread's pump only";
    EXPECT_TRUE(logs().Contains("Android UnreadMessageListener onResult unreadMessageCount: 3"));

    // A callback set before the pump takes the count waiting for it.
    SDKAicsManager::Instance().SetUnreadMessageListener([&](std::int32_t n) {
        EXPECT_TRUE(Host::Threads::IsMainThread());
        heard.push_back("second " + std::to_string(n));
    });
    // This pump delivers the waiting 3. The callback is chosen now and not when the count arrived,
    // so only the second one hears it.
    VynThreadMgr::FixedUpdate();
    EXPECT_EQ(heard, std::vector<std::string>{"second 3"});
}

TEST_F(AicsTest, PagesAndProtectionReachTheLibraryInTheirArgumentOrder) {
    SDKAicsManager& manager = SDKAicsManager::Instance();
    // A missing question is passed on as empty text, which leaves the space after d-1 in the
    // expected call.
    manager.ShowFaqDetail("d-1", std::nullopt);
    // The opened FAQ page counts as showing, and ShowFormPage refuses to open while a page is
    // showing, so the state is reset before the first form.
    VynAics::SetShowing(false);
    manager.ShowFormPage("f-1", "diagnose?");
    manager.ShowFormPage("f-2", std::nullopt);  // the form opened above is on screen
    // A single space counts as an empty player id: the call is logged as an error and never
    // reaches the library, so only the p-1 call is in the list.
    manager.OpenRedemptionCode("s-1", " ", "c-1");
    manager.OpenRedemptionCode("s-1", "p-1", "c-1");
    manager.ScreenProtectionSetUp([] { ADD_FAILURE() << "nothing calls the screenshot callback"; });
    manager.ScreenProtectionClear();
    EXPECT_EQ(VynAics::Calls(), (std::vector<std::string>{"openFAQDetail d-1 ", "openForm f-1 diagnose?",
                                                          "openRedemptionCode s-1 p-1 c-1", "screenProtectionSetUp",
                                                          "screenProtectionClear"}));
    EXPECT_TRUE(logs().Contains("SDKAicsManager ShowFormPage failed, AICS is showing"));
    EXPECT_TRUE(
        logs().Contains("SDKAicsManager OpenRedemptionCode error: serverId, playerId or configId is null or empty"));
    for (const char* name :
         {"ShowFaqDetail", "ShowFormPage", "OpenRedemptionCode", "ScreenProtectionSetUp", "ScreenProtectionClear"})
        EXPECT_TRUE(logs().Contains(std::string("SDKAicsManager ") + name)) << name;
}

TEST_F(AicsTest, ListenerResultsReachTheirCallbacksAtAPump) {
    SDKAicsManager& manager = SDKAicsManager::Instance();
    std::vector<std::string> heard;
    manager.SilentNetDiagnose([&](bool ok, const std::string& message) {
        heard.push_back(std::string("diagnose ") + (ok ? "true " : "false ") + message);
    });
    manager.OpenQuestionnairePage("q-1", "s-2");
    ASSERT_TRUE(VynAics::NotifyDiagnose(true, "all reachable"));
    ASSERT_TRUE(VynAics::NotifyQuestionnaire(true));
    // Both results have been handled on the Android side after this, so the empty list below
    // proves that they wait for the pump.
    Platform::Android::AndroidThread::WaitUntilIdle();
    EXPECT_TRUE(heard.empty());
    VynThreadMgr::FixedUpdate();
    EXPECT_EQ(heard, std::vector<std::string>{"diagnose true all reachable"}) << "a questionnaire reaches no callback";
    EXPECT_TRUE(logs().Contains("Android SilentNetDiagnoseListener onResult isSuccess: "));
    EXPECT_TRUE(logs().Contains("Android QuestionnaireSubmitListener onResult isSuccess: "));

    // A report needs a character, and answers at a pump even then.
    heard.clear();
    const auto keep = [&](bool ok, const std::string& message) {
        heard.push_back(std::string("report ") + (ok ? "true " : "false ") + message);
    };
    // CharacterId is not set yet, so the report is refused without reaching the library. Even this
    // refusal waits for a pump, so callers get their answer the same way in both cases.
    manager.Reports("r-1", "spam", "ads", "world", "s-1", "Bob", "en", "again", 1700000000123LL, keep);
    EXPECT_TRUE(heard.empty());
    VynThreadMgr::FixedUpdate();
    EXPECT_EQ(heard, std::vector<std::string>{"report false need login first."});
    EXPECT_FALSE(logs().Contains("SDKAicsManager Reports"));

    heard.clear();
    // A character id is what lets the report through; the nickname is sent along as the reporter's
    // name.
    V3SDKManager::Instance()->CharacterInfo().CharacterId = "42";
    V3SDKManager::Instance()->CharacterInfo().NickName = "Ann";
    manager.Reports("r-1", "spam", "ads", "world", "s-1", "Bob", "en", "again", 1700000000123LL, keep);
    // The library's order differs from the method's: the player's own name comes first, then the
    // report id, and Bob moves from sixth place to third.
    EXPECT_EQ(VynAics::Calls().back(), "report Ann r-1 Bob spam ads world s-1 en again 1700000000123");
    ASSERT_TRUE(VynAics::NotifyReport(false, "reported already"));
    Platform::Android::AndroidThread::WaitUntilIdle();
    VynThreadMgr::FixedUpdate();
    EXPECT_EQ(heard, std::vector<std::string>{"report false reported already"});
    EXPECT_TRUE(logs().Contains("Android ReportListener onResult isSuccess: "));
}

TEST_F(AicsTest, WithoutTheLibraryTheOtherOperationsOnlyLog) {
    // Without a character the report would end at its login check and never try the missing
    // library, which would leave one line fewer below.
    V3SDKManager::Instance()->CharacterInfo().CharacterId = "42";
    Platform::Android::Bridge::SetMissing(SDKAicsManager::AndroidClass);
    SDKAicsManager& manager = SDKAicsManager::Instance();
    bool called = false;
    manager.ShowFaqDetail("d-1", "x");
    manager.ShowFormPage("f-1", "x");
    manager.SilentNetDiagnose([&](bool, const std::string&) { called = true; });
    manager.OpenRedemptionCode("s", "p", "c");
    manager.ScreenProtectionSetUp([&] { called = true; });
    manager.ScreenProtectionClear();
    manager.Reports("r", "c", "r", "p", "s", "n", "l", "m", 1, [&](bool, const std::string&) { called = true; });
    // Gives a callback queued by mistake the chance to run before called is checked.
    VynThreadMgr::FixedUpdate();
    // Seven operations, one line each.
    EXPECT_EQ(logs().Count("GetAndroidAicsInstance e: "), 7);
    EXPECT_FALSE(called);
    EXPECT_TRUE(VynAics::Calls().empty());
}

TEST_F(AicsTest, TheAccountTokenReachesTheLibraryButNoLogLineAndNoTextForm) {
    // A distinctive text, so any trace of it in a log line or in the text form can be found by a
    // plain search.
    const std::string token = "eyJ-secret-character-token";
    Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set(token);
    SDKAppInfo info("j57", "1.2.3");
    info.NameAddress = "https://names.example";
    SDKAppInfo::Use(info);
    auto config = std::make_shared<AicsParamConfig>();
    EXPECT_EQ(config->NameAddress, "https://names.example");
    config->PlayerId = "42";
    config->LogFilePaths = {"/a.log", "/b.log"};
    config->CustomParams["level"] = 5;
    EXPECT_TRUE(SDKAicsManager::Instance().UpdateConfig(config));
    EXPECT_NE(VynAics::Calls().back().find(token), std::string::npos) << "the library gets it";
    const std::string text = config->ToString();
    // ToString leaves out AccountToken altogether, while fields that are merely empty still
    // appear, such as "Udid=".
    EXPECT_EQ(text,
              "GameId=j57, Udid=, NameAddress=https://names.example, GameLanguage=, GameVersion=, PlayerId=42, "
              "LogFilePath=, LogFilePaths=/a.log,/b.log, CustomParams={\"level\":5}");

    // A failing start-up logs its exception, still without the token.
    Platform::Android::Bridge::Throw(SDKAicsManager::AndroidClass, "initWithGameId", "java.lang.IllegalStateException",
                                     "not ready");
    // The same config is started again, so the token is at hand when the exception is logged.
    EXPECT_FALSE(SDKAicsManager::Instance().UpdateConfig(config));
    EXPECT_TRUE(logs().Contains("not ready"));
    // Comes last so that it covers the lines of both start-ups, the successful and the failed one.
    for (const auto& line : logs().Lines()) EXPECT_EQ(line.message.find(token), std::string::npos) << line.message;
}

}  // namespace
}  // namespace Vyn::Testing
