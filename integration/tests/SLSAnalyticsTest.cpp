// The log-service pipeline against the stand-in web tracking: switched off by its settings, at
// most three requests at once, and the query it sends.
#include <gtest/gtest.h>

#include "host/storage/Preferences.h"
#include "integration/Script/Analytics/SLSAnalytics.h"
#include "integration/tests/AnalyticsFixture.h"

namespace Qor {
namespace {

using Host::Testing::Services::Fields;

class SLSAnalyticsTest : public Testing::AnalyticsFixture {
protected:
    // The pointer is not checked, so call this only once the pipeline exists.
    RecordPipeline& Pipeline() { return *SLSAnalytics::Pipeline(); }
    void Trace(std::int64_t sid) {
        SLSAnalytics::TraceEvent(sls_->eventUserEvent.logstore, sls_->eventUserEvent.body, Event(sid));
    }
    // Counts running requests only, so true does not mean that all is sent: a record can still be
    // waiting in memory or in the cache.
    bool Idle() {
        return StepUntil([&] { return Pipeline().CurRunningRequestNum() == 0; });
    }
};

TEST_F(SLSAnalyticsTest, SwitchedOffItNumbersNothing) {
    // A starting value of 41 makes a number taken by mistake show up as a changed preference.
    Host::Preferences::SetString("SLSRecordId", "41");
    SLSAnalytics::Init(true);
    Trace(1);
    // Time passes before the checks, so an empty server means that nothing was sent, not that it
    // was too early to look.
    Second();
    Step(1, 0.0f);
    EXPECT_EQ(Host::Preferences::GetString("SLSRecordId"), "41");
    EXPECT_TRUE(set_->TrackedRecords().empty());
    EXPECT_FALSE(std::filesystem::exists(SLSConfig::CachedDataDir()));

    // The packaged asset: switched off, its unused keys empty.
    sls_.reset();
    Restart();
    SLSAnalytics::Init(true);
    ASSERT_NE(SLSAnalytics::Config(), nullptr);
    EXPECT_FALSE(SLSAnalytics::Config()->enabled);
    EXPECT_TRUE(SLSAnalytics::Config()->accessKeyID.empty());
    EXPECT_TRUE(SLSAnalytics::Config()->accessKey.empty());
    EXPECT_EQ(SLSAnalytics::Config()->eventClientFps.logstore, "client_fps");

    // No asset of its type.
    Restart();
    // The loader answers any path with the Kinesis settings, so an asset is found but has the
    // wrong type.
    Settings::SerializedUtils::SetSerializedLoader([this](const std::string&) { return kinesis_; });
    SLSAnalytics::Init(true);
    EXPECT_TRUE(logs().Contains("SLSConfig not found!", Host::LogType::Error));
}

TEST_F(SLSAnalyticsTest, ThreeRequestsRunAndTheQueryCarriesTheFieldsEncoded) {
    sls_->enabled = true;
    SLSAnalytics::Init(false);
    auto& tracking = set_->Server("tracking");
    // The hold must be in place before the first trace, or a request could finish before the
    // running ones are counted.
    tracking.HoldNext("/logstores/*", 3);
    for (int sid = 1; sid <= 4; ++sid) Trace(sid);
    ASSERT_TRUE(tracking.WaitForHeld(3, std::chrono::seconds(20)));
    EXPECT_EQ(Pipeline().CurRunningRequestNum(), 3);
    // Four records were traced: three hold the request slots and the fourth waits.
    EXPECT_EQ(Pipeline().WaitingInMemory(), 1u);
    tracking.Release();
    ASSERT_TRUE(Idle());
    // Still three after the running requests end: the waiting record goes out only once more time
    // has passed.
    EXPECT_EQ(set_->TrackedRecords().size(), 3u);
    Second();
    ASSERT_TRUE(StepUntil([&] { return set_->TrackedRecords().size() == 4; }));
    // The server may list a record before the client has finished with its request, so wait for
    // the client too.
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Host::Preferences::GetString("SLSRecordId"), "4");

    // Values holding the query's own characters arrive whole.
    auto record = Event(9, "a&b=c #d");
    record->SetUserId("42");
    // Sent raw, the & would split the query, the # would end it and the % would begin an escape.
    record->JsonAttrs().Add("attribute1", "x&y#z%");
    SLSAnalytics::TraceEvent("user_event", "body", record);
    ASSERT_TRUE(StepUntil([&] { return set_->TrackedRecords().size() == 5; }));
    const auto tracked = set_->TrackedRecords().back();
    EXPECT_EQ(tracked.logstore, "user_event");
    EXPECT_EQ(tracked.host, "brask." + sls_->serviceAddr.substr(std::string_view("http://").size()));
    // SessionId and EventId are expected even though they are empty, and the attributes travel as
    // one JSON string.
    const Fields expected = {{"APIVersion", "0.6.0"},
                             {"TestFlag", "0"},
                             {"Sid", "9"},
                             {"GameCd", "1110"},
                             {"UserId", "42"},
                             {"CreatedAt", "0"},
                             {"SessionId", ""},
                             {"EventId", ""},
                             {"EventName", "a&b=c #d"},
                             {"JsonAttrs", R"({"EventParamter":"HeartbeatCoroutine","attribute1":"x&y#z%"})"}};
    EXPECT_EQ(tracked.parameters, expected);
    ASSERT_TRUE(Idle());
}

// The records carry the device's identifiers: https unless the settings name an http address.
TEST_F(SLSAnalyticsTest, TheAddressIsHttpsUnlessTheSettingsNameHttp) {
    const struct {
        const char* serviceAddr;
        const char* url;
    } cases[] = {
        {"logs.example:8443", "https://brask.logs.example:8443/logstores/user_event/track?APIVersion=0.6.0"},
        {"https://logs.example", "https://brask.logs.example/logstores/user_event/track?APIVersion=0.6.0"},
        {"http://logs.example", "http://brask.logs.example/logstores/user_event/track?APIVersion=0.6.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serviceAddr);
        sls_->enabled = true;
        sls_->serviceAddr = c.serviceAddr;
        // A fresh start for each case, so that no address from the case before is carried over.
        Restart();
        SLSAnalytics::Init(false);
        // Only the start is compared, because the rest of the query depends on the record. In the
        // first case https is added and port 8443 is kept.
        EXPECT_TRUE(SLSAnalytics::RequestUrl("user_event", *Event(1)).starts_with(c.url))
            << SLSAnalytics::RequestUrl("user_event", *Event(1));
    }
}

TEST_F(SLSAnalyticsTest, AFailedRequestIsCachedUnderItsLogStore) {
    sls_->enabled = true;
    SLSAnalytics::Init(true);
    // Just one request fails, so the second attempt gets through.
    set_->Server("tracking").FailNext("/logstores/*", 1, {500, "{}"});
    Trace(1);
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(logs().Contains("Faild put record with Exception: ", Host::LogType::Error));
    // The cache entry's name holds the record's number, its log store and its topic, so the first
    // record gives SLSRecord_1;user_event;body.
    EXPECT_EQ(Pipeline().Tier(0), std::deque<std::string>{"SLSRecord_1;user_event;body;UserEvent.bin"});
    Second();
    ASSERT_TRUE(StepUntil([&] { return set_->TrackedRecords().size() == 1; }));
    ASSERT_TRUE(Idle());
    // Once the record is delivered its cache file is gone, so it is not sent twice.
    EXPECT_TRUE(Listing(SLSConfig::CachedDataDir()).empty());
}

}  // namespace
}  // namespace Qor
