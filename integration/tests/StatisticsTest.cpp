// The analytics module against the stand-in stream: the common head and the sequence numbers, the
// attribute keys and their limits, the settings record, the start-up's log session and what a
// context that is no provider gets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/storage/Preferences.h"
#include "integration/Script/Analytics/KinesisAnalytics.h"
#include "integration/Script/Analytics/SDKStatistics.h"
#include "integration/tests/AnalyticsFixture.h"
#include "integration/tests/TestAppProvider.h"

namespace Qor {
namespace {

class PlainContext : public ISDKContext {
public:
    bool Debug() const override { return false; }
};

// The module under test is a new member for each test, but the session id and the Kinesis state
// are reached through their classes, not through that member.
class StatisticsTest : public Testing::AnalyticsFixture {
protected:
    // The stored records of one table, decoded, in arrival order.
    template <typename R>
    std::vector<std::shared_ptr<R>> Stored(const QorConfig::KinesisConfig::EventInfo& table, std::size_t count) {
        // Steps the host until at least count records are there. Running out of time fails the
        // test without stopping it and returns what was found, so callers assert the size before
        // indexing.
        std::vector<std::shared_ptr<R>> found;
        EXPECT_TRUE(StepUntil([&] {
            // Each poll reads the whole stream again, so without this a record seen in two polls
            // would be listed twice.
            found.clear();
            auto streams = set_->StreamRecords();
            // The tables share this one stream, and the end of the partition key tells them apart.
            // User events, for example, end in -pb_user_event.
            for (const auto& record : streams["bi_client_pb"])
                if (record.partitionKey.ends_with("-" + table.EventName)) {
                    auto read = std::make_shared<R>();
                    Proto::Reader reader(record.data);
                    read->Decode(reader);
                    found.push_back(read);
                }
            return found.size() >= count;
        }));
        return found;
    }
    // Numbers from 1, so that s10 is the value expected under attribute10.
    static std::vector<std::string> Strings(int n) {
        std::vector<std::string> strings;
        for (int i = 1; i <= n; ++i) strings.push_back("s" + std::to_string(i));
        return strings;
    }
    SDKStatistics statistics_;
};

TEST_F(StatisticsTest, UserEventsAreNumberedPerTableAndCarryTheirAttributes) {
    // With these arguments the records carry TestFlag 1; the default provider used in the next
    // test gives 0.
    statistics_.Init(std::make_shared<Testing::TestAppProvider>("", true, true));
    const auto& table = QorConfig::KinesisConfig::Event_UserEvent;
    statistics_.TraceUserEvent("register", "first", Strings(9));
    // The preference holds the next number to give out: the first record took 0 and left 1.
    EXPECT_EQ(Host::Preferences::GetString("Kinesis_pb_user_event", ""), "1");
    EXPECT_FALSE(logs().Contains(SDKStatistics::kTooManyAttributes));
    // Nine attributes pass quietly and the tenth brings the warning, yet the event is still sent.
    statistics_.TraceUserEvent("heartbeat", "second", Strings(10));
    EXPECT_TRUE(logs().Contains(SDKStatistics::kTooManyAttributes));

    auto records = Stored<UserEvent>(table, 2);
    ASSERT_EQ(records.size(), 2u);
    // Sorted by number, so the checks do not depend on which record arrived first.
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a->Sid() < b->Sid(); });
    EXPECT_EQ(records[0]->Sid(), 0);
    EXPECT_EQ(records[1]->Sid(), 1);
    EXPECT_EQ(records[0]->TestFlag(), 1);
    EXPECT_EQ(records[0]->GameCd(), 1110);
    EXPECT_EQ(records[0]->UserId(), "");
    EXPECT_EQ(records[0]->SessionId(), SDKStatistics::SessionID());
    EXPECT_EQ(records[0]->JsonAttrs().At("EventParamter"), "first");
    // Nine attributes and the event parameter make ten.
    EXPECT_EQ(records[0]->JsonAttrs().size(), 10u);
    // The attribute beyond the limit is kept, not cut off.
    EXPECT_EQ(records[1]->JsonAttrs().At("attribute10"), "s10");
}

TEST_F(StatisticsTest, TheStartUpOpensASessionAndSendsTheNetworkInfo) {
    statistics_.Init(std::make_shared<Testing::TestAppProvider>());
    const std::string first = SDKStatistics::SessionID();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    const auto info = Stored<ClientNetworkInfo>(QorConfig::KinesisConfig::Event_ClientNetworkInfo, 1);
    ASSERT_EQ(info.size(), 1u);
    // The session must be open before this record is built, or it would carry an empty id.
    EXPECT_EQ(info[0]->SessionId(), first);
    EXPECT_EQ(info[0]->TestFlag(), 0);
    statistics_.StartLogSession();
    EXPECT_NE(SDKStatistics::SessionID(), first);
}

TEST_F(StatisticsTest, ClicksSettingsAndApplicationLogsFillTheirOwnHeads) {
    statistics_.Init(std::make_shared<Testing::TestAppProvider>());
    statistics_.TraceUserClick("button", "home", "shop", "store", std::nullopt);
    statistics_.TraceUserSetting("low", "high", Strings(3));
    // The default "absent" tells a key that was never written from an empty one: setting records
    // use no stored counter, and their number is 0.
    EXPECT_EQ(Host::Preferences::GetString("Kinesis_pb_user_client_setting", "absent"), "absent");
    statistics_.TraceApplicationLog("EntranceReq", "failed", std::nullopt, false);
    EXPECT_EQ(Host::Preferences::GetString("Kinesis_pb_client_application_log", ""), "1");

    const auto clicks = Stored<UserClick>(QorConfig::KinesisConfig::Event_UserClick, 1);
    ASSERT_EQ(clicks.size(), 1u);
    // A missing event id is sent as -1, not as an empty text.
    EXPECT_EQ(clicks[0]->EventId(), "-1");
    EXPECT_EQ(clicks[0]->ToPageId(), "shop");
    const auto settings = Stored<UserClientSetting>(QorConfig::KinesisConfig::Event_UserSetting, 1);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0]->Sid(), 0);
    EXPECT_EQ(settings[0]->AfterValue(), "high");
    // The three strings passed with the setting do not appear among its JSON attributes.
    EXPECT_EQ(settings[0]->JsonAttrs().size(), 0u);
    const auto logsSent = Stored<ClientApplicationLog>(QorConfig::KinesisConfig::Event_Application_Log, 1);
    ASSERT_EQ(logsSent.size(), 1u);
    EXPECT_EQ(logsSent[0]->JsonAttrs().At("EventParameter"), "failed");
    EXPECT_EQ(logsSent[0]->JsonAttrs().At("udid"), "udid-1");
    // With these arguments the key is left out altogether, not sent with an empty value.
    EXPECT_FALSE(logsSent[0]->JsonAttrs().Contains("deviceInfo"));
}

TEST_F(StatisticsTest, AContextThatIsNoProviderStartsNothing) {
    statistics_.Init(std::make_shared<PlainContext>());
    EXPECT_TRUE(logs().Contains("Invalid sdk context: "));
    EXPECT_FALSE(KinesisAnalytics::Started());
    // No session is opened for a refused context. The id is static, so this also needs any session
    // from an earlier test to have been cleared.
    EXPECT_EQ(SDKStatistics::SessionID(), "");
}

}  // namespace
}  // namespace Qor
