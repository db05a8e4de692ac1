#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "host/storage/Folders.h"
#include "host/testing/HostFixture.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/VynSettings.h"

namespace {

using Vyn::Utils::GlobalUtil;
using Vyn::Utils::VynSettings;
using Vyn::Utils::VynSettingsValues;

TEST(GlobalUtilTest, StrToInt64FallsBackToTheDefault) {
    struct Case {
        std::optional<std::string> text;
        std::int64_t expected;
    };
    const std::vector<Case> cases = {
        {" 42", 42},
        {"-7 ", -7},
        {"+9", 9},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", -1},
        {"", -1},
        {"   ", -1},
        {"abc", -1},
        {"4 2", -1},
        {"1.5", -1},
        {std::nullopt, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        std::optional<std::string_view> view;
        if (c.text) view = *c.text;
        EXPECT_EQ(GlobalUtil::StrToInt64(view, -1), c.expected);
    }
    EXPECT_EQ(GlobalUtil::StrToInt64(std::string_view("x")), 0);
}

class GlobalUtilHostTest : public Host::Testing::HostFixture {};

TEST_F(GlobalUtilHostTest, SlotsStartEmptyAndTakeTheSettingsWords) {
    VynSettingsValues settings;
    settings.logSecretKey = "test-signing-key!";
    settings.fileNamePrefix = "pre";
    VynSettings::Use(settings);
    auto slots = GlobalUtil::Slots();
    EXPECT_EQ(slots->sDeviceId.Get(), "");
    EXPECT_EQ(slots->sLocaleCountryCode.Get(), "");
    EXPECT_EQ(slots->sUdidStatus.Get(), "Undo");
    EXPECT_EQ(slots->sVPNConnectState.Get(), Vyn::Foundation::VPNConnectState::Unknown);
    EXPECT_TRUE(slots->sIsWebsocketChat.Get());
    EXPECT_EQ(slots->sLogSecretKey.Get(), "test-signing-key!");
    const std::string persistent = Host::Folders::Persistent();
    EXPECT_EQ(slots->sPayOrderListPath.Get(), persistent + "/pre_VYN_ORDER_LIST");
    EXPECT_EQ(slots->sHttpStatsPath.Get(), persistent + "/pre_HTTP_STATS_PATH");
    EXPECT_EQ(slots->sGplayCompletePaymentPath.Get(), persistent + "/VYN_GPLAY_PATH");

    // One set of slots per host: a write is seen by the next reader, and a new host starts clean.
    slots->sDeviceId.Set("device-1");
    EXPECT_EQ(GlobalUtil::Slots()->sDeviceId.Get(), "device-1");
    RestartHost();
    EXPECT_EQ(GlobalUtil::Slots()->sDeviceId.Get(), "");
}

TEST_F(GlobalUtilHostTest, ThePackagedSettingsFileIsComplete) {
    std::string error;
    auto values = VynSettings::Read(Host::Folders::Packaged() + "/" + VynSettings::kFile, &error);
    ASSERT_TRUE(values) << error;
    EXPECT_EQ(values->logSecretKey.size(), 17u);
    EXPECT_FALSE(values->fileNamePrefix.empty());
    EXPECT_EQ(VynSettings::Current()->chatDomainWord, values->chatDomainWord);
}

TEST_F(GlobalUtilHostTest, ThePackagedPlaceholdersAreKnownForWhatTheyAre) {
    const struct {
        const char* value;
        bool placeholder;
    } cases[] = {
        {"deploy-replace-me", true},
        {"https://address-echo.invalid/", true},
        {"chat.invalid", true},
        {"wechat-oauth.invalid:8443", true},
        {"https://user@pay-web.INVALID./x?y", true},
        {"invalid", true},
        {"", false},
        {"https://echo.example.com/", false},
        {"invalid.example.com", false},
        {"127.0.0.1:8080", false},
        {"a-real-signing-key", false},
    };
    for (const auto& c : cases) EXPECT_EQ(VynSettings::IsPlaceholder(c.value), c.placeholder) << c.value;
    std::string error;
    auto values = VynSettings::Read(Host::Folders::Packaged() + "/" + VynSettings::kFile, &error);
    ASSERT_TRUE(values) << error;
    EXPECT_EQ(VynSettings::Placeholders(*values),
              (std::vector<std::string>{"logSecretKey", "addressEchoUrl", "chatFallbackHost", "wechatOAuthHost",
                                        "wechatH5Referer"}));
}

TEST_F(GlobalUtilHostTest, ABadSettingsFileIsRefusedWithoutShowingTheKey) {
    const std::string path = TempDir() + "/settings.json";
    struct Case {
        const char* text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {R"({"logSecretKey": "sekrit-value-1234", "fileNamePrefix": )", "is not JSON"},
        {R"(["sekrit-value-1234"])", "is not a JSON object"},
        {R"({"logSecretKey": "sekrit-value-1234"})", "\"fileNamePrefix\" is missing"},
        {R"({"logSecretKey": 5, "fileNamePrefix": "a", "deviceIdPrefix": "b", "chatDomainWord": "c",
             "addressEchoUrl": "d"})",
         "\"logSecretKey\" is not a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::ofstream(path, std::ios::trunc) << c.text;
        std::string error;
        EXPECT_FALSE(VynSettings::Read(path, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find("sekrit"), std::string::npos) << error;
    }
    EXPECT_FALSE(VynSettings::Read(TempDir() + "/missing.json"));
}

}  // namespace
