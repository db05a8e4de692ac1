// The chat session list: its file's name and lines, the rules that apply them, what messages, rooms
// and the server's private sessions do to the list, the entry lines each change appends, and a
// login's read-back, compaction and upload, also while the main thread adds sessions beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "host/testing/TempFolder.h"
#include "services/Runtime/Chat/SessionListFile.h"
#include "services/Runtime/Core/DataBase/RealmManager.h"
#include "services/Runtime/Core/VynSwitch.h"
#include "services/tests/ChatFixture.h"

namespace {

using namespace Vyn::Chat;
namespace fs = std::filesystem;

ChatMessage Message(const std::string& from, const std::string& to, std::int64_t time, const std::string& dbid = "") {
    ChatMessage m;
    m.id = "id-" + dbid;
    m.from = from;
    m.to = to;
    m.dbid = dbid;
    m.timeStamp = time;
    m.messageType =
        WsChatManager::ConvertSessionType(to) == MsgType::PeerToGroup ? MsgType::PeerToGroup : MsgType::PeerToPeer;
    return m;
}

std::string Entry(const std::string& id, std::int64_t time, const std::string& dbid) {
    return SessionListFile::SerializeSessionInfo(id, SessionInfo::CreateSessionInfo(Message(id, "me", time, dbid), {}),
                                                 false);
}

std::string Deletion(const std::string& id) {
    return SessionListFile::SerializeSessionInfo(id, std::nullopt, true);
}

// Each session as "id:dbid of its latest message" ("id:-" without one), in map order.
std::vector<std::string> Sessions(const SessionMap& map) {
    std::vector<std::string> out;
    for (const auto& [id, info] : map.Snapshot())
        out.push_back(id + ":" + (info.hasLatestMessage ? info.latestMessage.dbid.value_or("") : "-"));
    return out;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines) out << line << '\n';
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ChatSessionListTest : public Vyn::Testing::ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        manager->savePath = folder.path();
        manager->_currentLoginJid = "me@chat/phone";
        manager->sessionCacheEnable = true;
    }
    void TearDown() override {
        manager->FlushSessionFile();
        Vyn::RealmManager::CloseAllRealms();
        ChatFixture::TearDown();
    }
    std::string PathOf(const std::string& user) const { return SessionListFile::FilePath(folder.path(), user); }
    // A login of `user`: the list started, its file work and what it queued done.
    void Login(const std::string& user) {
        manager->InitSessionList(user);
        manager->FlushSessionFile();
        Pump(3);
    }
    std::vector<nlohmann::json> Uploads() { return SentOfType("sync_private_session"); }

    Host::Testing::TempFolder folder{"chat-sessions"};
};

TEST_F(ChatSessionListTest, TheFileIsNamedAfterTheUserAndItsLinesReadBackExactly) {
    EXPECT_EQ(SessionListFile::FilePath("/s", "gateway2|1001:1.0|42"), "/s/sessionList_gateway2_1001:1.0_42");
    EXPECT_EQ(SessionListFile::FilePath("/s/", "a/b@c"), "/s/sessionList_a_b_c");
    EXPECT_EQ(SessionListFile::FilePath(" ", "u"), "");

    // Texts with every character the format splits at or escapes with.
    ChatMessage message = Message("a\tb@chat", "me\n@chat", 42, "9");
    message.payload = Payload::FromJson(
        R"({"payloadTypeInString":"text","payloadTypeInEnum":0,"textPayloadValue":{"payloadTypeInEnum":0,)"
        R"("content":"tab\there\nline\r%41+ ü 表"}})");
    const SessionInfo info = SessionInfo::CreateSessionInfo(message, std::string("meta\t\n%"));
    const std::string id = "odd\tid\n%2B+";
    const std::string line = SessionListFile::SerializeSessionInfo(id, info, false);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    SessionMap map;
    SessionListFile::DeserializeSessionInfo(line, map);
    const auto back = map.Get(id);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(Wire::Dump(back->ToJsonObject()), Wire::Dump(info.ToJsonObject()));
}

TEST_F(ChatSessionListTest, LinesApplyInOrderAndBrokenOnesAreSkipped) {
    struct Case {
        std::string name;
        std::vector<std::string> lines;
        std::vector<std::string> sessions;
        std::string logged;
    };
    const std::string bad = "deserialize sessionInfo fail! exception:";
    const std::vector<Case> cases = {
        {"entry, deletion, entry", {Entry("a", 5, "1"), Deletion("a"), Entry("a", 3, "2")}, {"a:2"}, ""},
        {"later entry, same time", {Entry("a", 5, "1"), Entry("a", 5, "2")}, {"a:2"}, ""},
        {"later entry, later time", {Entry("a", 5, "1"), Entry("b", 1, "3"), Entry("a", 6, "2")}, {"a:2", "b:3"}, ""},
        {"later entry, earlier time", {Entry("a", 5, "1"), Entry("a", 4, "2")}, {"a:1"}, ""},
        {"entry without message",
         {Entry("a", 5, "1"),
          SessionListFile::SerializeSessionInfo("a", SessionInfo::CreateSessionInfo(std::nullopt), false)},
         {"a:1"},
         ""},
        {"deletion of an unknown session", {Entry("a", 5, "1"), Deletion("b")}, {"a:1"}, ""},
        {"two fields", {"a\tnull", Entry("b", 1, "3")}, {"b:3"}, ""},
        {"four fields", {Entry("a", 5, "1") + "\tx"}, {}, bad},
        {"no JSON", {"a\t%7Bbroken\tFalse"}, {}, bad},
        {"no object", {"a\t42\tFalse"}, {}, bad},
        {"bad flag", {"a\tnull\tmaybe"}, {}, bad},
        {"blank id",
         {SessionListFile::SerializeSessionInfo(" ", SessionInfo::CreateSessionInfo(Message("x", "me", 1, "1"), {}),
                                                false)},
         {},
         ""},
        {"flag in other case", {"a\tnull\ttrue", Entry("a", 1, "1"), "a\tnull\tTRUE"}, {}, ""},
    };
    for (const auto& c : cases) {
        const std::string path = PathOf("rules");
        WriteLines(path, c.lines);
        logs().Clear();
        SessionMap map;
        SessionListFile::UpdateSession(path, map);
        EXPECT_EQ(Sessions(map), c.sessions) << c.name;
        if (!c.logged.empty()) {
            EXPECT_TRUE(logs().Contains(c.logged)) << c.name;
        }
        EXPECT_TRUE(logs().Contains("chat<=UpdateSession")) << c.name;
    }
    // A file that can't be read leaves the map as it was.
    SessionMap map;
    map.Set("kept", SessionInfo::CreateSessionInfo(std::nullopt));
    SessionListFile::UpdateSession(folder.path() + "/missing", map);
    EXPECT_EQ(Sessions(map), (std::vector<std::string>{"kept:-"}));
    EXPECT_TRUE(logs().Contains("chat<=UpdateSession error: "));
}

// A line a crash cut short (no line end, at any length) stands alone: the next append starts a
// line of its own and reads back.
TEST_F(ChatSessionListTest, AnAppendAfterACutLastLineStartsALineOfItsOwn) {
    const std::string path = PathOf("cut"), whole = Entry("a", 5, "1"), cut = Entry("b", 6, "2");
    for (const std::size_t keep : {std::size_t{1}, cut.size() / 2, cut.size() - 1, cut.size()}) {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << whole << '\n' << cut.substr(0, keep);
        }
        SessionListFile::SyncListToFile(folder.path(), path, Entry("c", 7, "3"));
        SessionMap map;
        SessionListFile::UpdateSession(path, map);
        std::vector<std::string> want = {"a:1", "c:3"};
        if (keep == cut.size()) want.insert(want.begin() + 1, "b:2");  // cut only of its line end
        EXPECT_EQ(Sessions(map), want) << keep;
        EXPECT_EQ(ReadLines(path).back(), Entry("c", 7, "3")) << keep;
    }
}

// The list names whom the player talks with: its file is the owner's alone, an older one too.
TEST_F(ChatSessionListTest, TheFileIsTheOwnersAlone) {
    const auto others = fs::perms::group_all | fs::perms::others_all;
    const std::string path = PathOf("private");
    SessionListFile::SyncListToFile(folder.path(), path, Entry("a", 5, "1"));
    EXPECT_EQ(fs::status(path).permissions() & others, fs::perms::none);
    fs::permissions(path, fs::perms(0644));
    SessionListFile::SyncListToFile(folder.path(), path, Entry("b", 6, "2"));
    EXPECT_EQ(fs::status(path).permissions() & others, fs::perms::none);
    fs::permissions(path, fs::perms(0644));
    SessionListFile::Rewrite(path, {});
    EXPECT_EQ(fs::status(path).permissions() & others, fs::perms::none);
}

TEST_F(ChatSessionListTest, KindsOfSessionIds) {
    const std::vector<std::pair<std::string, MsgType>> cases = {{"", MsgType::Error},
                                                                {" \t", MsgType::Error},
                                                                {"room@muc.chat", MsgType::PeerToGroup},
                                                                {"a@chat", MsgType::PeerToPeer},
                                                                {"a@mucx", MsgType::PeerToGroup}};
    for (const auto& [id, kind] : cases) EXPECT_EQ(WsChatManager::ConvertSessionType(id), kind) << id;
    EXPECT_EQ(WsChatManager::GetBareID("a@chat/res/x"), "a@chat");
}

TEST_F(ChatSessionListTest, MessagesAndRoomsAddOrRefreshSessionsAndAppendTheirLines) {
    Login("u1");
    manager->UpdateSessionList(Message("a@chat/x", "me@chat/phone", 10, "1"));
    manager->UpdateSessionList(Message("a@chat", "me@chat", 5, "2"));
    manager->UpdateSessionList(Message("a@chat", "me@chat", 10, "3"));
    manager->UpdateSessionList(Message("me@chat/phone", "b@chat", 7, "4"));
    manager->UpdateSessionList(Message("a@chat", "me@chat", 11, "5"));
    manager->UpdateSessionList(std::string("room@muc"));
    manager->UpdateSessionList(std::string("room@muc"));
    manager->UpdateSessionList(std::string(" "));
    Pump(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnSessionListUpdate", "OnSessionListUpdate",
                                                "OnSessionUpdate [a@chat]", "OnSessionListUpdate"}));
    EXPECT_EQ(Sessions(*manager->sessionList), (std::vector<std::string>{"a@chat:5", "b@chat:4", "room@muc:-"}));
    EXPECT_TRUE(logs().Contains("chat=>UpdateSessionList...channelID is null, return"));

    // Each change is in the file at once, and a new login reads back the list as it was.
    manager->FlushSessionFile();
    EXPECT_EQ(ReadLines(PathOf("u1")).size(), 4u);
    Login("u1");
    EXPECT_EQ(Sessions(*manager->sessionList), (std::vector<std::string>{"a@chat:5", "b@chat:4", "room@muc:-"}));
    // The compaction left one line per session.
    EXPECT_EQ(ReadLines(PathOf("u1")).size(), 3u);

    // With the cache off nothing is appended and the next login starts empty.
    manager->sessionCacheEnable = false;
    manager->UpdateSessionList(Message("c@chat", "me@chat", 1, "6"));
    Login("u1");
    EXPECT_EQ(manager->sessionList->Count(), 0u);
    EXPECT_EQ(ReadLines(PathOf("u1")).size(), 3u);
    EXPECT_TRUE(
        logs().Contains("chat=>InitSessionList sessionCacheEnable is false or sessionFilePath is empty, return"));
}

TEST_F(ChatSessionListTest, TheFirstReadBackOfTheRunUploadsThePrivateSessionsOnce) {
    // No file: nothing uploaded.
    Login("u1");
    EXPECT_TRUE(Uploads().empty());
    WriteLines(PathOf("u1"),
               {Entry("a@chat", 1, "1"), Entry(" ", 1, "2"), Entry("b@chat", 1, "3"),
                SessionListFile::SerializeSessionInfo("room@muc", SessionInfo::CreateSessionInfo({}), false),
                Deletion("b@chat")});
    Login("u1");
    auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    const auto content = nlohmann::json::parse(uploads[0]["content"].get<std::string>());
    EXPECT_EQ(content["sync_private_session"], (nlohmann::json{"a@chat"}));
    EXPECT_EQ(uploads[0]["msg_id"].get<std::string>().size(), 36u);
    EXPECT_TRUE(logs().Contains("Upload local private sessions.sessionCacheEnable = True count=2"));
    // The second login of the run uploads nothing.
    Login("u1");
    EXPECT_EQ(Uploads().size(), 1u);
}

TEST_F(ChatSessionListTest, TheSwitchKeepsTheFileUnread) {
    WriteLines(PathOf("u1"), {Entry("a@chat", 1, "1"), Deletion("a@chat"), Entry("a@chat", 1, "1")});
    Vyn::VynSwitch::UpdateSwitchFromServer({{"disable_read_sessionList", "true"}});
    Login("u1");
    EXPECT_EQ(manager->sessionList->Count(), 0u);
    EXPECT_EQ(ReadLines(PathOf("u1")).size(), 3u);
    EXPECT_TRUE(Uploads().empty());
}

TEST_F(ChatSessionListTest, TheServersPrivateSessionsJoinTheListWithTheirNewestStoredMessage) {
    Vyn::RealmManager::SetUserId("c1");
    ChatMessageDataBaseModel row;
    row.Dbid = "77";
    row.Tid = "0";
    row.TimeStamp = Host::DateTime::UtcNow().Ticks() - 10;
    row.From = "p1@chat";
    row.To = "me@chat";
    row.Body = R"({"payloadTypeInString":"text","payloadTypeInEnum":0})";
    row.MessageType = "PeerToPeer";
    Vyn::RealmManager::Add(row);
    Login("u1");
    manager->UpdateSessionList(Message("p2@chat", "me@chat", 3, "5"));
    manager->GetPrivateSessionListFromServer();
    Pump();
    Take();
    const auto asked = SentOfType("private_session");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(asked[0]["content"].get<std::string>()),
              (nlohmann::json{{"session_type", "private_chat"}}));
    manager->OnReceiveStanza(
        Stanza("private_session", asked[0]["msg_id"].get<std::string>(),
               nlohmann::ordered_json{{"private_session_list", {"p1@chat", "p2@chat", "p3@chat"}}}));
    Pump(3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnSessionListInit true 初始化成功"}));
    EXPECT_EQ(Sessions(*manager->sessionList), (std::vector<std::string>{"p2@chat:5", "p1@chat:77", "p3@chat:-"}));
    // The added and refreshed sessions are in the file too.
    manager->FlushSessionFile();
    SessionMap file;
    SessionListFile::UpdateSession(PathOf("u1"), file);
    EXPECT_EQ(Sessions(file), Sessions(*manager->sessionList));

    // A reply without a result still ends the initialisation.
    manager->GetPrivateSessionListFromServer();
    Pump();
    manager->OnReceiveStanza(
        Stanza("private_session", SentOfType("private_session").back()["msg_id"].get<std::string>(), std::nullopt));
    Pump(3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnSessionListInit true 初始化成功"}));
}

TEST_F(ChatSessionListTest, OnlyPrivateIdsMakeTheServerHearOfADeletion) {
    manager->DeleteSessionListFormServer({"room@muc", "other@muc.chat"});
    Pump();
    EXPECT_TRUE(SentOfType("delete_private_session").empty());
    EXPECT_TRUE(logs().Contains("chat=>DeleteSessionListFormServer.PeerToPeer sessionIds is empty."));
    manager->DeleteSessionListFormServer({"room@muc", "a@chat"});
    Pump();
    const auto sent = SentOfType("delete_private_session");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(sent[0]["content"].get<std::string>()),
              (nlohmann::json{{"delete_private_session", {"room@muc", "a@chat"}}}));
    EXPECT_TRUE(logs().Contains("chat=>DeleteSessionListFormServer. room@muc,a@chat"));
}

TEST_F(ChatSessionListTest, AFailedCompactionIsReportedAndUploadsNothing) {
    const std::string path = PathOf("u1");
    WriteLines(path, {Entry("a@chat", 1, "1")});
    {
        // The read-back waits for the lock while the file becomes a folder that no rename replaces.
        std::unique_lock hold(SessionListFile::Lock());
        manager->InitSessionList("u1");
        fs::remove(path);
        fs::create_directories(path + "/inside");
    }
    manager->FlushSessionFile();
    Pump(3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("OnSessionListInit false write back session list fail! exception:", 0), 0u) << calls[0];
    EXPECT_TRUE(logs().Contains("chat<=UpdateSession error: "));
    EXPECT_TRUE(Uploads().empty());
}

TEST_F(ChatSessionListTest, AReadBackMergesIntoItsOwnUsersListOnly) {
    WriteLines(PathOf("u1"), {Entry("a@chat", 1, "1")});
    {
        std::unique_lock hold(SessionListFile::Lock());
        manager->InitSessionList("u1");
        manager->InitSessionList("u2");
        manager->UpdateSessionList(Message("b@chat", "me@chat", 2, "2"));
    }
    manager->FlushSessionFile();
    Pump(3);
    EXPECT_EQ(Sessions(*manager->sessionList), (std::vector<std::string>{"b@chat:2"}));
    EXPECT_EQ(ReadLines(PathOf("u1")).size(), 1u);
    SessionMap second;
    SessionListFile::UpdateSession(PathOf("u2"), second);
    EXPECT_EQ(Sessions(second), (std::vector<std::string>{"b@chat:2"}));
}

TEST_F(ChatSessionListTest, AReadBackBesideMainThreadChangesLosesNothing) {
    constexpr int kFile = 1000;
    constexpr int kLive = 1000;
    std::vector<std::string> lines;
    for (int i = 0; i < kFile; ++i) lines.push_back(Entry("f" + std::to_string(i) + "@chat", 1, std::to_string(i)));
    // A session deleted while the file is read stays deleted.
    lines.push_back(Entry("gone@chat", 1, "g"));
    WriteLines(PathOf("u1"), lines);
    manager->InitSessionList("u1");
    manager->UpdateSessionList(Message("gone@chat", "me@chat", 2, "g2"));
    for (int i = 0; i < kLive; ++i) {
        manager->UpdateSessionList(Message("l" + std::to_string(i) + "@chat", "me@chat", 2, std::to_string(i)));
        // Newer messages for sessions of the file, while it may still be being read.
        if (i % 10 == 0) manager->UpdateSessionList(Message("f" + std::to_string(i) + "@chat", "me@chat", 3, "new"));
        if (i == kLive / 2 && manager->sessionList->Remove("gone@chat")) manager->SyncListToFile(Deletion("gone@chat"));
    }
    manager->FlushSessionFile();
    Pump(3);
    EXPECT_EQ(manager->sessionList->Count(), static_cast<std::size_t>(kFile + kLive));
    EXPECT_FALSE(manager->sessionList->Contains("gone@chat"));
    EXPECT_EQ(manager->sessionList->Get("f10@chat")->latestMessage.dbid, "new");
    EXPECT_EQ(manager->sessionList->Get("f11@chat")->latestMessage.dbid, "11");
    // What the file says now is the list.
    SessionMap file;
    SessionListFile::UpdateSession(PathOf("u1"), file);
    auto a = Sessions(file);
    auto b = Sessions(*manager->sessionList);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

}  // namespace
