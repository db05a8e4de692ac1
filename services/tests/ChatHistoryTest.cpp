// The private chat history: the pages pulled from the server until the last one, the live private
// messages held back until then, the replies that stop it, the expiry of old rows on a stepped
// clock, and the local history the facade reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/testing/ManualClock.h"
#include "services/Runtime/Core/DataBase/RealmManager.h"
#include "services/tests/ChatFixture.h"

namespace {

using namespace Vyn::Chat;
using nlohmann::ordered_json;
using Vyn::RealmManager;

constexpr std::int64_t kBaseMs = 1'700'000'000'000;

ChatMessageDataBaseModel Row(const std::string& dbid, std::int64_t ticks, const std::string& peer = "p@chat") {
    ChatMessageDataBaseModel row;
    row.Dbid = dbid;
    row.Tid = "0";
    row.TimeStamp = ticks;
    row.From = peer;
    row.To = "me@chat";
    row.Body = R"({"payloadTypeInString":"text","payloadTypeInEnum":0})";
    row.MessageType = "PeerToPeer";
    return row;
}

std::vector<std::string> Dbids(const std::vector<ChatMessageDataBaseModel>& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row.Dbid.value_or("-"));
    return ids;
}

class ChatHistoryTest : public Vyn::Testing::ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        manager->_currentLoginJid = "me@chat";
        manager->sessionCacheEnable = false;
    }
    void TearDown() override {
        RealmManager::CloseAllRealms();
        ChatFixture::TearDown();
    }
    static ordered_json Record(const std::string& from, std::int64_t dbid, std::int64_t publishMs) {
        ordered_json content = Content("chat", from, "me@chat", dbid);
        content["message_publish_time"] = publishMs;
        return content;
    }
    // Steps and pumps until `done` holds (the database's adds end on the pool).
    bool Until(const std::function<bool()>& done) {
        return StepUntil([&] {
            Pump();
            return done();
        });
    }
    // The sync requests sent so far.
    std::vector<nlohmann::json> Requests() { return SentOfType("sync_private_chat"); }
    static nlohmann::json ContentOf(const nlohmann::json& envelope) {
        return nlohmann::json::parse(envelope["content"].get<std::string>());
    }
    // Answers the last request with a page.
    void Answer(const std::vector<ordered_json>& records, bool finished) {
        const std::string id = Requests().back()["msg_id"].get<std::string>();
        manager->OnReceiveStanza(
            Stanza("sync_private_chat", id, ordered_json{{"chat_record", records}, {"finished", finished}}));
    }
};

TEST_F(ChatHistoryTest, PagesGoOnUntilTheLastAndTheHeldMessagesAreStoredThen) {
    // Without a database nothing is asked.
    manager->SyncChatHistoryFormServer();
    Pump();
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(logs().Contains("SyncChatHistoryFormServer error:"));

    RealmManager::SetUserId("c1");
    manager->InitSessionList("u1");
    // A session whose newest message the sync will bring.
    manager->OnReceiveStanza(Stanza("chat", "x", Record("q@chat", 2, kBaseMs)));
    manager->SyncChatHistoryFormServer();
    Pump();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(ContentOf(Requests()[0]), (nlohmann::json{{"start", 0}, {"count", 20}}));
    EXPECT_FALSE(Requests()[0]["msg_id"].get<std::string>().empty());

    // Ids past 32 bits go on as they are.
    Answer({Record("p@chat", 3'000'000'000, kBaseMs + 20), Record("p@chat", 5, kBaseMs + 10)}, false);
    ASSERT_TRUE(Until([&] { return Requests().size() == 2; }));
    EXPECT_EQ(ContentOf(Requests()[1])["start"], 3'000'000'000);

    // A live private message while the sync runs is held back; a resent row is only logged.
    manager->OnReceiveStanza(Stanza("chat", "y", Record("p@chat", 3'000'000'005, kBaseMs + 50)));
    EXPECT_EQ(manager->_NeedSavePrivateHistory.size(), 2u);
    Answer({Record("p@chat", 3'000'000'000, kBaseMs + 20), Record("q@chat", 3'000'000'001, kBaseMs + 30)}, false);
    ASSERT_TRUE(Until([&] { return Requests().size() == 3; }));
    EXPECT_EQ(ContentOf(Requests()[2])["start"], 3'000'000'001);
    EXPECT_TRUE(logs().Contains("Failed to add message: "));
    EXPECT_EQ(RealmManager::GetAll().size(), 3u);

    // An empty page that is not the last asks again with the same start.
    Answer({}, false);
    ASSERT_TRUE(Until([&] { return Requests().size() == 4; }));
    EXPECT_EQ(ContentOf(Requests()[3])["start"], 3'000'000'001);

    Take();
    Answer({}, true);
    ASSERT_TRUE(Until([&] { return !calls.empty(); }));
    EXPECT_TRUE(logs().Contains("SyncChatHistoryFormServer end."));
    EXPECT_TRUE(manager->_IsSyncPrivateHistoryOver);
    EXPECT_TRUE(manager->_NeedSavePrivateHistory.empty());
    EXPECT_EQ(Dbids(WsChatManager::GetPrivateMessageWithTimeDesc()),
              (std::vector<std::string>{"3000000005", "3000000001", "3000000000", "5", "2"}));
    // q@chat's newest stored message is the synchronised one; p@chat's the held one it already shows.
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnSessionUpdate [q@chat]"}));
    EXPECT_EQ(manager->sessionList->Get("q@chat")->latestMessage.dbid, "3000000001");
    Pump(3);
    EXPECT_EQ(Requests().size(), 4u) << "the last page asks nothing more";

    // Once synchronised, a live private message is stored at once.
    manager->OnReceiveStanza(Stanza("chat", "z", Record("p@chat", 3'000'000'006, kBaseMs + 60)));
    EXPECT_TRUE(manager->_NeedSavePrivateHistory.empty());
    ASSERT_TRUE(Until([&] { return RealmManager::GetAll().size() == 6; }));
}

TEST_F(ChatHistoryTest, BadRepliesStopTheSyncAndKeepTheHeldMessages) {
    RealmManager::SetUserId("c1");
    manager->OnReceiveStanza(Stanza("chat", "y", Record("p@chat", 9, kBaseMs)));
    struct Case {
        std::string name;
        std::function<std::string(const std::string& id)> reply;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"error",
         [](const std::string& id) {
             return Stanza("sync_private_chat", id, ordered_json{{"chat_record", ordered_json::array()}}, false, 5,
                           std::string("boom"));
         },
         "SyncChatHistoryFormServer error,error msg is boom"},
        {"no list",
         [](const std::string& id) {
             return Stanza("sync_private_chat", id, ordered_json{{"finished", false}});
         },
         "SyncChatHistoryFormServer error,error msg is "},
        {"no result", [](const std::string& id) { return Stanza("sync_private_chat", id); },
         "SyncChatHistoryFormServer error,error msg is "},
        {"null", [](const std::string&) { return std::string("null"); },
         "SyncChatHistoryFormServer error,message is null"},
        {"empty", [](const std::string&) { return std::string(); }, "SyncChatHistoryFormServer error,args count 0"},
    };
    for (const auto& c : cases) {
        manager->SyncChatHistoryFormServer();
        Pump();
        const auto before = Requests().size();
        const std::string id = Requests().back()["msg_id"].get<std::string>();
        logs().Clear();
        // What the dispatcher would not hand over goes to the reply callback itself.
        const std::string reply = c.reply(id);
        if (reply.empty() || reply == "null")
            manager->SyncPrivateHistoryReply()(reply);
        else
            manager->OnReceiveStanza(reply);
        for (int i = 0; i < 5; ++i) {
            Pump();
            Step();
        }
        EXPECT_EQ(Requests().size(), before) << c.name;
        EXPECT_TRUE(logs().Contains(c.logged)) << c.name;
        EXPECT_EQ(manager->_NeedSavePrivateHistory.size(), 1u) << c.name;
        EXPECT_FALSE(manager->_IsSyncPrivateHistoryOver) << c.name;
    }
    EXPECT_TRUE(RealmManager::GetAll().empty());
}

TEST_F(ChatHistoryTest, RowsOlderThanThreeCalendarMonthsExpire) {
    const Host::DateTime now(2024, 5, 31, 12, 0, 0, 0, Host::DateTimeKind::Utc);
    Host::Testing::ManualClock clock((now.Ticks() - Host::DateTime::UnixEpochTicks) / 10000);
    // Three calendar months before the end of May is the end of February.
    const std::int64_t limit = Host::DateTime(2024, 2, 29, 12, 0, 0, 0, Host::DateTimeKind::Utc).Ticks();
    RealmManager::SetUserId("c1");
    for (const auto& row :
         {Row("exact", limit), Row("tick", limit - 1), Row("old", limit - 10'000'000'000), Row("new", now.Ticks())})
        RealmManager::Add(row);
    manager->DeleteExpiredMessagesAsync();
    ASSERT_TRUE(Until([&] { return logs().Contains("Deleted 2 expired messages."); }));
    EXPECT_EQ(Dbids(WsChatManager::GetPrivateMessageWithTimeDesc()), (std::vector<std::string>{"new", "exact"}));
}

TEST_F(ChatHistoryTest, LocalHistoryTakesTheNewestRowsOnOneSideOfTheTimeOldestFirst) {
    // No database: an empty list and the line.
    std::vector<ChatMessage> got{ChatMessage{}};
    manager->GetPrivateChatHistoryFormDB(
        "p@chat", Host::DateTime(100), 5, [&](std::vector<ChatMessage> list) { got = std::move(list); }, true);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(logs().Contains("GetPrivateChatHistoryFormDB failed.Exception: "));

    RealmManager::SetUserId("c1");
    for (const auto& row : {Row("1", 10), Row("2", 20), Row("3", 30), Row("x", 25, "other@chat")})
        RealmManager::Add(row);
    struct Case {
        std::int64_t time;
        int count;
        bool isBefore;
        std::vector<std::string> dbids;
    };
    const std::vector<Case> cases = {
        {30, 0, true, {"3"}},       {30, 1, true, {"3"}},      {30, 5, true, {"1", "2", "3"}},
        {25, 5, true, {"1", "2"}},  {20, 2, true, {"1", "2"}}, {15, 1, false, {"3"}},
        {15, 5, false, {"2", "3"}}, {31, 5, false, {}},        {20, 5, false, {"2", "3"}},
    };
    for (const auto& c : cases) {
        got.clear();
        manager->GetPrivateChatHistoryFormDB(
            "p@chat", Host::DateTime(c.time), c.count, [&](std::vector<ChatMessage> list) { got = std::move(list); },
            c.isBefore);
        std::vector<std::string> dbids;
        for (const auto& m : got) dbids.push_back(m.dbid.value_or("-"));
        EXPECT_EQ(dbids, c.dbids) << c.time << " " << c.count << " " << c.isBefore;
    }
    // A row whose message has no id is skipped but counts.
    RealmManager::Add(Row("", 40));
    manager->GetPrivateChatHistoryFormDB(
        "p@chat", Host::DateTime(50), 2, [&](std::vector<ChatMessage> list) { got = std::move(list); }, true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].dbid, "3");
}

}  // namespace
