// The server switches: which texts turn a switch on, the per-run cache of lookups, and the log
// settings an update applies (or skips after a value of the wrong kind).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/android/StandInScope.h"
#include "platform/android/VynDebug.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Core/VynSwitch.h"
#include "services/Runtime/Endpoints/PlainHttp.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/tests/VynLogFixture.h"

namespace {

using nlohmann::json;
using Vyn::VynSwitch;
using Vyn::Utils::LogUtil;
using Vyn::Utils::UploadLogUtil;

class VynSwitchTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        ASSERT_NE(Vyn::V3SDKManager::Instance(), nullptr);
        uploads = UploadLogUtil::Instance();
        ASSERT_TRUE(uploads);
        LogUtil::SetInternalLogEnable(true);
    }
    Platform::Android::StandInScope scope_{Host::PlatformKind::Android};
    std::shared_ptr<UploadLogUtil> uploads;
};

TEST_F(VynSwitchTest, OnlyTrueInAnyCaseTurnsASwitchOn) {
    struct Case {
        std::string value;
        bool on;
    } cases[] = {{"true", true}, {"True", true}, {"TRUE", true}, {"yes", false}, {"1", false}, {"", false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string key = "switch_" + std::to_string(n++);
        VynSwitch::UpdateSwitchFromServer({{"enable_log", c.value}, {"enable_batchlog", c.value}, {key, c.value}});
        EXPECT_EQ(uploads->IsEnableLog.load(), c.on);
        EXPECT_EQ(uploads->IsEnableBatchLog.load(), c.on);
        EXPECT_EQ(VynSwitch::GetSwitch(key, false), c.on);
    }
    // A value that is no text reads by its text form; null gives the default.
    VynSwitch::UpdateSwitchFromServer({{"as_bool", true}, {"as_null", nullptr}});
    EXPECT_TRUE(VynSwitch::GetSwitch("as_bool", false));
    EXPECT_TRUE(VynSwitch::GetSwitch("as_null", true));
}

TEST_F(VynSwitchTest, ALookupIsCachedOnlyOnceTheServerNamedTheSwitch) {
    EXPECT_FALSE(VynSwitch::GetSwitch(VynSwitch::Key_HotUpdate, false));
    EXPECT_TRUE(VynSwitch::CachedSwitchValue().empty());
    EXPECT_TRUE(logs().Contains("[sdkvyn]VynSwitch: getSwitch with key=enable_hotupdate , value= , result=False"));

    VynSwitch::UpdateSwitchFromServer({{"enable_hotupdate", "TRUE"}});
    EXPECT_TRUE(VynSwitch::GetSwitch(VynSwitch::Key_HotUpdate, false));
    EXPECT_TRUE(logs().Contains("getSwitch with key=enable_hotupdate , value=true , result=True"));
    VynSwitch::UpdateSwitchFromServer({{"enable_hotupdate", "false"}});
    logs().Clear();
    EXPECT_TRUE(VynSwitch::GetSwitch(VynSwitch::Key_HotUpdate, false));
    EXPECT_FALSE(logs().Contains("getSwitch"));  // answered from the cache
    EXPECT_EQ(VynSwitch::switchDict(), (json{{"enable_hotupdate", "false"}}));
    VynSwitch::UpdateSwitchFromServer(nullptr);  // none: ignored
    EXPECT_EQ(VynSwitch::switchDict(), (json{{"enable_hotupdate", "false"}}));
    VynSwitch::UpdateSwitchFromServer(5);  // no object: no switches
    EXPECT_EQ(VynSwitch::switchDict(), json::object());
}

TEST_F(VynSwitchTest, AValueOfTheWrongKindSkipsTheRestOfTheLogSettings) {
    VynSwitch::UpdateSwitchFromServer(
        {{"enable_log", "true"}, {"enable_batchlog", "true"}, {"enable_collectlog", "true"}});
    ASSERT_TRUE(Platform::Android::VynDebug::HasListener());
    Platform::Android::StandInScope fresh;  // forgets the Android log listener
    ASSERT_FALSE(Platform::Android::VynDebug::HasListener());

    // A log-file request that would fail loudly if it were handed on.
    const std::string request =
        json{{"data", json::array({{{"id", "x"}, {"date", "bad"}, {"upload_url", "u"}}})}}.dump();
    VynSwitch::UpdateSwitchFromServer({{"enable_log", true},
                                       {"enable_batchlog", "false"},
                                       {"enable_collectlog", "false"},
                                       {"enable_upload_logcache", request}});
    EXPECT_TRUE(logs().Contains("update switch from server, failed."));
    EXPECT_TRUE(uploads->IsEnableLog.load());
    EXPECT_TRUE(uploads->IsEnableBatchLog.load());
    EXPECT_TRUE(LogUtil::GetCollectLogEnable());
    EXPECT_FALSE(Platform::Android::VynDebug::HasListener());
    EXPECT_FALSE(logs().Contains("上传本地缓存日志文件发生异常。"));
    EXPECT_EQ(VynSwitch::switchDict().at("enable_log"), true);  // replaced all the same
}

TEST_F(VynSwitchTest, TheLogFileRequestIsHandedOnOnlyWhenPresent) {
    struct Case {
        json upload;  // null: absent
        bool fails;   // the item with the bad date was handed on
        bool updateFails;
    } cases[] = {
        {nullptr, false, false},
        {"not json", false, false},
        {json{{"data", json::array()}}.dump(), false, false},
        {json{{"data", "none"}}.dump(), false, false},
        {json{{"data", json::array({{{"id", "x"}, {"date", "bad"}, {"upload_url", "u"}}})}}.dump(), true, false},
        {json{{"data", json::array({5})}}.dump(), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upload.dump());
        logs().Clear();
        json switches = {{"enable_log", "false"}};
        if (!c.upload.is_null()) switches["enable_upload_logcache"] = c.upload;
        VynSwitch::UpdateSwitchFromServer(switches);
        EXPECT_EQ(logs().Contains("上传本地缓存日志文件发生异常。"), c.fails);
        EXPECT_EQ(logs().Contains("update switch from server, failed."), c.updateFails);
    }
}

TEST_F(VynSwitchTest, ALogFileGoesOnlyToAnHttpsAddressUnlessPlainHttpIsAllowed) {
    struct Case {
        const char* url;
        bool allowPlain;
        bool handedOn;  // the item with the bad date was handed on
    } cases[] = {
        {"http://logs.example/put", false, false},
        {" HTTP://logs.example/put", false, false},
        {"https://logs.example/put", false, true},
        {"http://logs.example/put", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        logs().Clear();
        Vyn::PlainHttp::Allow(c.allowPlain);
        const json request = {{"data", json::array({{{"id", "x"}, {"date", "bad"}, {"upload_url", c.url}}})}};
        VynSwitch::UpdateSwitchFromServer({{"enable_upload_logcache", request.dump()}});
        EXPECT_EQ(logs().Contains("上传本地缓存日志文件发生异常。"), c.handedOn);
        EXPECT_EQ(logs().Contains("Log file upload x refused: its address is not https."), !c.handedOn);
    }
}

}  // namespace
