// The chat client's operations: what each reports with chat closed, the records each request sends
// (the thread id of a reply, the black list's full ids, history from the server or the local
// database), rooms left and entered while online or not, the session list read and deleted, the
// payload builders and the operations this transport does not offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/testing/ManualClock.h"
#include "host/testing/TempFolder.h"
#include "platform/android/Bridge.h"
#include "services/Runtime/Chat/ChatClient.h"
#include "services/Runtime/Core/DataBase/RealmManager.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/tests/ChatFixture.h"

namespace {

using namespace Vyn::Chat;
using Platform::Android::Bridge;
using Platform::Android::Invocation;
using Platform::Android::kVynChatClass;
using Platform::Android::Value;

// Calls the chat client's operations and checks both ends: what the app's handler records and what
// stanzas go out. Client and static operations work on the same manager, so the tests also look
// into it for sessions, room passwords and waiting callbacks. Stanzas are looked at after a pump;
// OnlySent pumps, asks for exactly one new stanza of a type since its last look, and keeps the
// count in seen. The connection state comes from the online field through the scripted bridge, so
// a test goes online by setting it. SetUp must start the session list before a test reads it.
class ChatFacadeTest : public Vyn::Testing::ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        // Reads the field whenever it is asked, so a change to online takes effect at the next
        // call.
        Bridge::Script(kVynChatClass, "isOnline", [this](const Invocation&) -> Value { return online; });
        client = std::make_unique<ChatClient>(std::make_shared<Vyn::Testing::RecordingHandler>(calls), folder.path(),
                                              false, false, 10, 0);
        // A jid with a part after the slash: messages are expected to carry it whole as
        // sender_jid, while the session list is opened under plain "me".
        manager->_currentLoginJid = "me@chat/phone";
        manager->InitSessionList("me");
    }
    void TearDown() override {
        // Comes first, while the temporary folder and the manager are still there; the fixture's
        // members are destroyed only after TearDown.
        manager->FlushSessionFile();
        Vyn::RealmManager::CloseAllRealms();
        ChatFixture::TearDown();
    }
    // The content of a stanza is usually a record written as JSON text, and that is parsed here.
    // An empty text is returned as it is, since parsing it would throw, which lets a test compare
    // it with "". The envelope must have a content key.
    static nlohmann::json ContentOf(const nlohmann::json& envelope) {
        const auto& content = envelope["content"];
        return content.is_string() && !content.get<std::string>().empty()
                   ? nlohmann::json::parse(content.get<std::string>())
                   : content;
    }
    // The content of the only request of `type` sent since the last call, after a pump.
    nlohmann::json OnlySent(const std::string& type) {
        Pump(2);
        const auto sent = SentOfType(type);
        // A type not asked for before starts at 0 in the map, so its first look expects 1. The
        // check is not fatal because a fatal one needs a function that returns nothing.
        EXPECT_EQ(sent.size(), seen[type] + 1) << type;
        // Takes the real count, not the expected one, so one surplus or missing stanza does not
        // fail the later looks as well.
        seen[type] = sent.size();
        return sent.empty() ? nlohmann::json() : ContentOf(sent.back());
    }
    static TextPayloadVal Text(const std::string& content) {
        return ChatClient::CreateTextPayloadValue(content, std::nullopt);
    }
    // Builds the message being replied to. The playerID in its payload's meta is what a reply is
    // expected to send as refer_character_id.
    static ChatMessage Referred(const std::string& tid, const std::string& dbid) {
        ChatMessage m = ChatClient::CreateChatMessage(
            "r", "a@chat", "me@chat", ChatClient::CreatePayload(Text("q"), std::string(R"({"playerID":"c9"})")),
            MsgType::PeerToPeer, 1, std::nullopt, tid, std::nullopt);
        // Set afterwards because CreateChatMessage leaves dbid empty.
        m.dbid = dbid;
        return m;
    }

    bool online = false;
    // Declared before client and so destroyed after it: the folder outlasts the client that was
    // given its path.
    Host::Testing::TempFolder folder{"chat-facade"};
    std::unique_ptr<ChatClient> client;
    // Per stanza type, how many had been sent at the last look of OnlySent.
    std::map<std::string, std::size_t> seen;
};

TEST_F(ChatFacadeTest, WithChatClosedEachOperationReportsAndSendsNothing) {
    Vyn::V3SDKManager::Instance()->ServiceStatus().ChatServiceOpened = false;
    const std::string closed = "sdk chat service isn't opened";
    // An empty id tells the caller that nothing was sent; the reason comes through the handler.
    EXPECT_EQ(client->SendMessage("a@chat", MsgType::PeerToPeer, Text("hi")), "");
    client->EnterMucRoom("r@muc", "pw");
    client->LeaveMucRoom("r@muc");
    ChatClient::EnterRoom("r@muc", "pw");
    ChatClient::LeaveRoom("r@muc");
    client->GetHistoryMessageByTimeStamp("a@chat", Host::DateTime(1), false, 5);
    client->GetReferenceMessage("me", "a@chat", "7", 0, 5);
    client->GetStickyAnnouncementMessage("r@muc");
    client->GetBlackList();
    client->SetBlackList("g1:1.0", {"c1"});
    // Ten calls, ten lines, in the order of the calls. The static room operations report the
    // closed service although online is false here, so that test comes before the one for being
    // online, which would only log.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{
                  "OnSendMessageFailed false " + closed, "OnEnterMucRoom r@muc false " + closed,
                  "OnLeaveMucRoom r@muc false " + closed, "OnEnterMucRoom r@muc false " + closed,
                  "OnLeaveMucRoom r@muc false " + closed, "OnHistoryMessage a@chat [] false " + closed,
                  "OnReferenceMessage a@chat [] false " + closed, "OnStickyAnnouncementMessage r@muc false " + closed,
                  "OnGetBlackListCallBack [] false " + closed, "OnSetBlackListCallBack [] false " + closed}));
    EXPECT_TRUE(logs().Contains(closed));
    // A request still waiting to go out would be missed without the pump.
    Pump(2);
    EXPECT_TRUE(Sent().empty());
    // The stranger switch asks the server all the same.
    client->GetStrangerSwitch();
    client->SetStrangerSwitch(true);
    // Asking sends a switch_value too, fixed at false; when setting, it is the value passed in.
    // Both requests were made before either look, which works because the counts are kept per
    // type.
    EXPECT_EQ(OnlySent("get_receive_stranger_chat_message_switch"),
              (nlohmann::json{{"switch_name", "receive_stranger_chat_message"}, {"switch_value", false}}));
    EXPECT_EQ(OnlySent("set_receive_stranger_chat_message_switch"),
              (nlohmann::json{{"switch_name", "receive_stranger_chat_message"}, {"switch_value", true}}));
}

TEST_F(ChatFacadeTest, AMessageCarriesItsThreadIdAndEntersTheSessionListBeforeItIsSent) {
    struct Case {
        std::string name;
        std::optional<ChatMessage> referred;
        // The number expected in the stanza; localTid is the text expected in the session list's
        // copy of the same message.
        std::int64_t tid;
        std::optional<std::string> localTid;
    };
    // A thread id of "0" or blank means the referred message starts the thread, so its dbid is
    // used: "0" with dbid "99" sends 99, and " " with "98" sends 98. A real id wins over the dbid,
    // so "57" with "99" sends 57. With no referred message the stanza says 0 and the local copy
    // has no thread id.
    const std::vector<Case> cases = {
        {"no referred message", std::nullopt, 0, std::nullopt},
        {"thread id 0", Referred("0", "99"), 99, "99"},
        {"blank thread id", Referred(" ", "98"), 98, "98"},
        {"thread id 57", Referred("57", "99"), 57, "57"},
    };
    Host::Testing::ManualClock clock;
    for (const auto& c : cases) {
        // The messages all go to b@chat, and the step gives each a later time than the one before,
        // so which is the latest does not hang on equal times.
        clock.Advance(1);
        const std::string id =
            client->SendMessage("b@chat", MsgType::PeerToPeer, Text("hi"), std::nullopt, c.referred, "sub");
        EXPECT_EQ(id.size(), 36u) << c.name;
        // Read before OnlySent pumps further down, which is what makes this a check of the order.
        // It is fatal because the optional is dereferenced next.
        const auto stored = manager->sessionList->Get("b@chat");
        ASSERT_TRUE(stored.has_value()) << c.name;
        EXPECT_EQ(stored->latestMessage.id, id) << "in the list before anything is sent: " << c.name;
        EXPECT_EQ(stored->latestMessage.tid, c.localTid) << c.name;
        const auto content = OnlySent("chat");
        EXPECT_EQ(content["tid"], c.tid) << c.name;
        EXPECT_EQ(content["sender_jid"], "me@chat/phone");
        EXPECT_EQ(content["receiver_jid"], "b@chat");
        EXPECT_EQ(content["message_sub_type"], "sub");
        EXPECT_EQ(content["dbid"], 0);
        // The body is JSON text inside the already parsed content, hence a second parse.
        EXPECT_EQ(nlohmann::json::parse(content["body"].get<std::string>())["textPayloadValue"]["content"], "hi");
        // Without a referred message both fields are still sent, as empty texts.
        if (c.referred) {
            EXPECT_EQ(content["refer_character_id"], "c9") << c.name;
            EXPECT_EQ(content["refer_message"], c.referred->payload->ToJson()) << c.name;
        } else {
            EXPECT_EQ(content["refer_character_id"], "");
            EXPECT_EQ(content["refer_message"], "");
        }
        EXPECT_TRUE(manager->HasStanzaCallback(id));
    }
    // The acknowledgement tells the app.
    Take();
    // Answers the last stanza under its own msg_id, which is how the callback registered by
    // SendMessage is found.
    manager->OnReceiveStanza(Stanza("chat_ack", SentOfType("chat").back()["msg_id"].get<std::string>()));
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnSendMessageComplete"}));

    // A referred message without a numeric thread id: reported with the local copy, nothing sent.
    for (const auto& [tid, dbid] : std::vector<std::pair<std::string, std::string>>{{"0", ""}, {"x1", "5"}}) {
        // Two ways to end without a number. "0" falls back on the dbid, which is empty; "x1" is
        // neither "0" nor blank, so the usable dbid "5" is not tried.
        EXPECT_EQ(client->SendMessage("c@chat", MsgType::PeerToPeer, Text("hi"), std::nullopt, Referred(tid, dbid)),
                  "");
        Pump(2);
        // Fatal, since the first call is read next.
        ASSERT_EQ(calls.size(), 1u) << tid;
        // Finding the prefix at position 0 tests how the line begins; the rest of the error text
        // is left open.
        EXPECT_EQ(calls[0].rfind("OnSendMessageFailed false ", 0), 0u) << calls[0];
        Take();
    }
    EXPECT_EQ(SentOfType("chat").size(), 4u);
    // A message that fails on its thread id must not leave a session behind, even though the entry
    // is otherwise made before sending.
    EXPECT_FALSE(manager->sessionList->Contains("c@chat"));

    // No value: an id and nothing else; a value without its kind's text: the body "null".
    EXPECT_EQ(client->SendMessage("d@chat", MsgType::PeerToPeer, std::nullopt).size(), 36u);
    Pump(2);
    EXPECT_EQ(SentOfType("chat").size(), 4u);
    TextPayloadVal kindless = Text("x");
    // Without the kind's text no payload can be chosen. The message still goes out, with the four
    // letters null as its body.
    kindless.payloadTypeInString = "";
    client->SendMessage("d@chat", MsgType::PeerToPeer, kindless);
    // The four rows of the table are the only chat stanzas so far, so the next one must be the
    // fifth.
    seen["chat"] = 4;
    EXPECT_EQ(OnlySent("chat")["body"], "null");
}

TEST_F(ChatFacadeTest, RequestsCarryThePartsRecords) {
    // Works on a copy and puts the whole set back, so only the domain differs from the current
    // settings.
    auto settings = *Vyn::Utils::VynSettings::Current();
    settings.chatUserDomain = "chat.test";
    Vyn::Utils::VynSettings::Use(settings);
    client->SetBlackList("g1:1.0", {"c2", "c1"});
    EXPECT_EQ(OnlySent("add_black_list"),
              (nlohmann::json{{"black_list", {"gateway2|g1:1.0|c2@chat.test", "gateway2|g1:1.0|c1@chat.test"}}}));
    // An empty list is a request of its own and goes out as an empty array; it is not skipped.
    client->SetBlackList("g1:1.0", {});
    EXPECT_EQ(OnlySent("add_black_list"), (nlohmann::json{{"black_list", nlohmann::json::array()}}));
    client->GetBlackList();
    EXPECT_EQ(OnlySent("get_black_list"), "");

    client->GetReferenceMessage("me", "a@chat", "7", 2, 5);
    const auto first = OnlySent("chat_reply");
    // Only the first argument differs from the call before, and the record must come out the same,
    // so that argument does not reach the server.
    client->GetReferenceMessage("someone else", "a@chat", "7", 2, 5);
    EXPECT_EQ(OnlySent("chat_reply"), first);
    EXPECT_EQ(first, (nlohmann::json{{"jid", "a@chat"}, {"tid", "7"}, {"page", 2}, {"count", 5}}));

    client->GetStickyAnnouncementMessage("r@muc");
    EXPECT_EQ(OnlySent("get_topping_notice"), (nlohmann::json{{"muc_jid", "r@muc"}}));
    client->EnterMucRoom("r@muc", "pw");
    EXPECT_EQ(OnlySent("presence"), (nlohmann::json{{"muc_jid", "r@muc"}}));
    // The password is not in the presence record; it is only kept in the manager under the room's
    // name.
    EXPECT_EQ(manager->roomPasswords.at("r@muc"), "pw");
    client->LeaveMucRoom("r@muc");
    EXPECT_EQ(OnlySent("unpresence"), (nlohmann::json{{"muc_jid", "r@muc"}}));
}

TEST_F(ChatFacadeTest, PrivateHistoryComesFromTheDatabaseOnceSynchronisedRoomsAlwaysAskTheServer) {
    Vyn::RealmManager::SetUserId("c1");
    // Expected as milliseconds since 1970 in UTC: the date with 03:04:05 is 1704164645 seconds,
    // and the 6 milliseconds make it 1704164645006.
    const Host::DateTime time(2024, 1, 2, 3, 4, 5, 6, Host::DateTimeKind::Utc);
    client->GetHistoryMessageByTimeStamp("a@chat", time, true, 5);
    EXPECT_EQ(OnlySent("muc_history"),
              (nlohmann::json{{"jid", "a@chat"}, {"timestamp", 1704164645006}, {"direction", "after"}, {"count", 5}}));
    manager->_IsSyncPrivateHistoryOver = true;
    // With the sync over, the answer comes from the local database, here with no messages, and the
    // number of history requests stays at 1.
    client->GetHistoryMessageByTimeStamp("a@chat", time, false, 5);
    Pump(2);
    EXPECT_EQ(SentOfType("muc_history").size(), 1u);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnHistoryMessage a@chat [] true "}));
    EXPECT_TRUE(logs().Contains("GetHistoryMessage from local db."));
    // The sync flag is still set, and the room's history is asked of the server all the same.
    // Passing false gives "before", as true gave "after".
    client->GetHistoryMessageByTimeStamp("r@muc.chat", time, false, 5);
    EXPECT_EQ(OnlySent("muc_history")["direction"], "before");
}

TEST_F(ChatFacadeTest, RoomsAreEnteredAndLeftOnlyOnline) {
    ChatClient::EnterRoom("r@muc", "pw");
    ChatClient::LeaveRoom("r@muc");
    Pump(3);
    // One line for the attempt to enter and one for the attempt to leave. Being offline is only
    // logged: unlike a closed service, it makes no call to the app.
    EXPECT_EQ(logs().Count("聊天客没有登录"), 2);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Take().empty());

    online = true;
    ChatClient::EnterRoom("r@muc", "pw");
    EXPECT_EQ(OnlySent("presence"), (nlohmann::json{{"muc_jid", "r@muc"}}));
    manager->UpdateSessionList(std::string("r@muc"));
    manager->UpdateSessionList(std::string("p@chat"));
    // Clears the reports caused by adding the two sessions, so the later Take holds only what
    // leaving the room causes.
    Pump(2);
    Take();
    // The session goes at once, the leave request at the next pump; a room is no private session.
    ChatClient::LeaveRoom("r@muc");
    // Looked at before the pump, as is the list of rooms being left; OnlySent then pumps and finds
    // the request.
    EXPECT_FALSE(manager->sessionList->Contains("r@muc"));
    EXPECT_EQ(manager->mLeaveRoomList, (std::vector<std::string>{"r@muc"}));
    EXPECT_EQ(OnlySent("unpresence"), (nlohmann::json{{"muc_jid", "r@muc"}}));
    EXPECT_TRUE(SentOfType("delete_private_session").empty());
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnSessionListUpdate"}));
    // A room not in the list is left all the same.
    ChatClient::LeaveRoom("other@muc");
    EXPECT_EQ(OnlySent("unpresence"), (nlohmann::json{{"muc_jid", "other@muc"}}));
}

TEST_F(ChatFacadeTest, SessionsAreReadByKindAndDeletedWithOneReport) {
    // Three sessions that mix name and message type: r@muc made from its name alone, p@chat with a
    // group message, and x@muc with a private one.
    manager->UpdateSessionList(std::string("r@muc"));
    ChatMessage roomMessage = ChatClient::CreateChatMessage(
        "m", "p@chat", "me@chat", std::nullopt, MsgType::PeerToGroup, 5, std::nullopt, std::nullopt, std::nullopt);
    manager->UpdateSessionList(roomMessage);
    ChatMessage privateInRoom = ChatClient::CreateChatMessage(
        "n", "x@muc", "me@chat", std::nullopt, MsgType::PeerToPeer, 5, std::nullopt, std::nullopt, std::nullopt);
    manager->UpdateSessionList(privateInRoom);
    // The map has no fixed order, so the keys are sorted before comparing. A missing map throws
    // here instead of passing as empty.
    const auto keys = [](const std::optional<std::unordered_map<std::string, SessionInfo>>& map) {
        std::vector<std::string> out;
        for (const auto& entry : map.value()) out.push_back(entry.first);
        std::sort(out.begin(), out.end());
        return out;
    };
    // Name and message type each count on their own. p@chat is in both lists, private by name and
    // group by message, and x@muc is in both the other way round. Only r@muc, with no private
    // mark, is missing from the private list.
    EXPECT_EQ(keys(client->GetPrivateSessionList()), (std::vector<std::string>{"p@chat", "x@muc"}));
    EXPECT_EQ(keys(client->GetGroupSessionList()), (std::vector<std::string>{"p@chat", "r@muc", "x@muc"}));
    auto copy = client->GetSessionList();
    // Emptying the returned map leaves the client's three sessions untouched, so callers get a
    // copy.
    copy.clear();
    EXPECT_EQ(client->GetSessionList().size(), 3u);

    Pump(2);
    Take();
    // No list at all does nothing. A list that names no known session makes no report to the app,
    // but the server is still told, which is why two requests are counted below for three calls.
    client->DeleteSession(std::nullopt);
    client->DeleteSession(std::vector<std::string>{"missing@chat", " "});
    Pump(2);
    EXPECT_TRUE(Take().empty());
    client->DeleteSession(std::vector<std::string>{"missing@chat", "p@chat", "r@muc"});
    Pump(2);
    // Two sessions are removed, yet the app is told once for the whole call.
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnSessionListUpdate"}));
    EXPECT_EQ(client->GetSessionList().size(), 1u);
    const auto told = SentOfType("delete_private_session");
    ASSERT_EQ(told.size(), 2u);
    // The request carries the names as given, including the unknown one and the room; LeaveRoom,
    // by contrast, sends no such request for a room.
    EXPECT_EQ(ContentOf(told.back()),
              (nlohmann::json{{"delete_private_session", {"missing@chat", "p@chat", "r@muc"}}}));
    // The deletions are lines of the file, so the next login does not bring the sessions back.
    manager->FlushSessionFile();
    // Opening the list again under the same name reads the file, so the flush before it is needed
    // for the deletions to be in there.
    manager->InitSessionList("me");
    manager->FlushSessionFile();
    EXPECT_EQ(client->GetSessionList().size(), 1u);
    EXPECT_TRUE(manager->sessionList->Contains("x@muc"));
}

TEST_F(ChatFacadeTest, BuildersAndTheOperationsThisTransportDoesNotOffer) {
    // An empty id is replaced by a generated one of 22 characters, shorter than the 36 of the ids
    // SendMessage returns. The thread id is kept as given.
    const ChatMessage made = ChatClient::CreateChatMessage("", "a", "b", std::nullopt, MsgType::PeerToPeer, 1,
                                                           std::nullopt, "3", std::nullopt);
    EXPECT_EQ(made.id.value_or("").size(), 22u);
    EXPECT_EQ(made.dbid, "");
    EXPECT_EQ(made.tid, "3");
    EXPECT_EQ(ChatClient::CreateTextPayloadValue(std::nullopt, std::nullopt).content, "");
    EXPECT_EQ(ChatClient::CreateTextPayloadValue("x", std::string("en"), std::nullopt).sourceLanguage, "en");
    // The value passed in decides the kind: only the matching field of the payload is filled, and
    // the others stay empty.
    const auto image = ChatClient::CreatePayload(ChatClient::CreateImagePayloadValue("u", "t", std::nullopt), "m");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->payloadTypeInString, "image");
    EXPECT_EQ(image->meta, "m");
    EXPECT_TRUE(image->imagePayloadValue.has_value());
    EXPECT_FALSE(image->textPayloadValue.has_value());
    EXPECT_EQ(ChatClient::CreateUserDefinedPayloadValue("d", std::nullopt).payloadTypeInString, "userdefined");
    EXPECT_EQ(ChatClient::CreateAudioPayloadValue("u", {}, "c", {}).payloadTypeInEnum, PayloadType::AudioType);
    EXPECT_EQ(ChatClient::CreateVideoPayloadValue("u").payloadTypeInString, "video");
    // Without a value there is no payload at all, even though a meta text is given.
    EXPECT_FALSE(ChatClient::CreatePayload(std::nullopt, "m").has_value());

    // Takes tasks of differing result types. They must be complete when handed over, since no pump
    // runs in between; a fatal failure leaves only this lambda, so the remaining operations are
    // still checked.
    const auto expect = [](const auto& task) {
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        const auto reply = task.Result();
        EXPECT_FALSE(reply.Replied);
        EXPECT_EQ(reply.ErrorCode, 2001);
        EXPECT_EQ(reply.ErrorMsg, "websocket chat not support this method");
        EXPECT_FALSE(reply.Data.has_value());
    };
    expect(client->GetBlackedUsersAsync());
    expect(client->AddBlackUsersAsync({"a"}));
    expect(client->DeleteBlackUsersAsync({"a"}));
    expect(client->CleanBlackUsersAsync());
    expect(client->GetFriendsAsync());
    expect(client->AddFriendsAsync({"a"}));
    expect(client->DeleteFriendsAsync({"a"}));
    expect(client->CleanFriendsAsync());
    expect(client->GetSessionsListAsync());
    expect(client->DeleteSessionAsync({"a"}));
    Pump(2);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
