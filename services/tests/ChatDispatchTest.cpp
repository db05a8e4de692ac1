// The inbound dispatch: which stanzas stamp the heartbeat and run the reply callback of their
// msg_id, what each pushed type reports or fires, and what each request's reply callback tells
// the app.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/base/Any.h"
#include "services/Runtime/Chat/Core/HeartBeat.h"
#include "services/Runtime/Chat/UserStructs/Payload.h"
#include "services/Runtime/Core/DataBase/RealmManager.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/tests/ChatFixture.h"

namespace {

using namespace Vyn::Chat;
using nlohmann::ordered_json;
using Vyn::V3SDKManager;

// Feeds stanza texts straight into the manager's OnReceiveStanza and reads back what came of them:
// the heartbeat stamp, the recorded app calls, the log lines and the stanzas sent in answer.
// Expect and Dispatch work as a pair around the fixed id "m1": Expect registers a callback that
// adds to runs, and Dispatch resets the stamp, passes one stanza in and returns whether the stamp
// moved and by how much runs grew. The last test leaves dispatch out and calls the reply callbacks
// directly. Handlers registered on shared objects hold pointers or references into the running
// test, so they may only run while it lives.
class ChatDispatchTest : public Vyn::Testing::ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        beat = HeartBeat::Instance();
        // A fatal failure in SetUp keeps the test body from running, so Dispatch never reads
        // through a null beat.
        ASSERT_NE(beat, nullptr);
        // Expected announcement lines such as "room@muc>me@chat+payload" contain this jid, so
        // changing it changes them too.
        manager->_currentLoginJid = "me@chat";
    }
    // Whether the stanza moved the stamp, and how often the callback under "m1" ran.
    std::pair<bool, int> Dispatch(const std::string& stanza) {
        // Without the reset, the stamp left by an earlier stanza would make a later one that sets
        // nothing look stamped.
        beat->mReceiveStanzaUtcTime = -1;  // a stamp no clock gives
        // The counter keeps growing through a test, so only the difference tells what this one
        // stanza ran.
        const int before = runs;
        manager->OnReceiveStanza(stanza);
        return {beat->mReceiveStanzaUtcTime != -1, runs - before};
    }
    void Expect(WsChatMessageType type) {
        manager->RegisterStanzaCallback("m1", type, [this](const std::string&) { ++runs; });
    }

    HeartBeat* beat = nullptr;
    int runs = 0;
};

// Each row registers the callback under "m1" for one type and then passes in a stanza whose id or
// type may differ, so a missing run can be put down to one cause.
TEST_F(ChatDispatchTest, TypesStampAndRunTheirCallbackExceptLoginAndUnknown) {
    struct Case {
        std::string name;
        // The type the callback is registered for, which need not be the type of the stanza.
        WsChatMessageType expected;
        std::string stanza;
        bool stamped;
        int ran;
    };
    // The login row matches the registration in both id and type and still expects neither stamp
    // nor run, so it is the type itself that is kept out. "GET_BLACK_LIST" does run the
    // GetBlackList callback: stanza types are matched without regard to case. A foreign or missing
    // msg_id only stops the callback; the stamp still moves.
    const std::vector<Case> cases = {
        {"login", WsChatMessageType::Login, Stanza("login", "m1", ordered_json{{"jid", "me@chat"}}), false, 0},
        {"unknown", WsChatMessageType::UnKnown, Stanza("bogus", "m1"), false, 0},
        {"no JSON", WsChatMessageType::UnKnown, "not json", false, 0},
        {"ack", WsChatMessageType::ChatAck, Stanza("chat_ack", "m1"), true, 1},
        {"ping", WsChatMessageType::Ping, Stanza("ping", "m1"), true, 1},
        {"upper case", WsChatMessageType::GetBlackList, Stanza("GET_BLACK_LIST", "m1"), true, 1},
        {"other msg_id", WsChatMessageType::ChatAck, Stanza("chat_ack", "m2"), true, 0},
        // A pushed message reusing a request's msg_id is no reply to it.
        {"wrong type", WsChatMessageType::ChatAck, Stanza("chat", "m1", Content("chat", "a@chat", "me@chat")), true,
         0},
        {"no msg_id", WsChatMessageType::Ping, Stanza("ping", std::nullopt), true, 0},
    };
    for (const auto& c : cases) {
        // Rows reuse the id "m1", and their entries are not removed in between. ChatAck alone is
        // registered three times in this loop, yet one stanza may run the callback once at most,
        // so repeated registrations must not add up.
        Expect(c.expected);
        logs().Clear();
        const auto [stamped, ran] = Dispatch(c.stanza);
        EXPECT_EQ(stamped, c.stamped) << c.name;
        EXPECT_EQ(ran, c.ran) << c.name;
    }
    // The count below asks for exactly one line, so what the table logged is dropped first.
    logs().Clear();
    Dispatch("not json");
    EXPECT_EQ(logs().Count("=>WsChatManager OnReceiveStanza UnKnown type,message : not json"), 1);
    Dispatch(Stanza("ping", std::nullopt));
    EXPECT_TRUE(logs().Contains("=>WsChatManager InvokeStanzaCallbacks...id is null or empty"));
    // The entry stays for later stanzas.
    Expect(WsChatMessageType::ChatAck);
    // The first result is ignored on purpose. Only the second stanza shows that running a callback
    // leaves its entry in place: runs grows by 1 again, not by 0.
    Dispatch(Stanza("chat_ack", "m1"));
    EXPECT_EQ(Dispatch(Stanza("chat_ack", "m1")).second, 1);
}

TEST_F(ChatDispatchTest, ACallbackThatThrowsIsLoggedAndBadInnerRecordsStopTheStanzaQuietly) {
    manager->RegisterStanzaCallback("m1", WsChatMessageType::ChatAck,
                                    [](const std::string&) { throw std::runtime_error("boom"); });
    // Kept in a variable because the expected log line is built from the same text, passed through
    // the same redaction.
    const std::string ack = Stanza("chat_ack", "m1");
    EXPECT_NO_THROW(Dispatch(ack));
    // The stanza as chat lines show it, without its message texts.
    EXPECT_TRUE(logs().Contains("=>WsChatManager InvokeStanzaCallbacks...Exception:boom,message : " +
                                Vyn::Network::Http::RedactChatText(ack)));
    // A notify whose inner text is no record: one line, no stamp, nothing thrown.
    const std::string notify =
        R"({"type":"notify","msg_id":"m1","result":"{not json","success":true,"err_code":0,"err_msg":null})";
    // Starts as true so that the check after the call holds only if Dispatch really returned and
    // set it to false.
    bool stamped = true;
    EXPECT_NO_THROW(stamped = Dispatch(notify).first);
    EXPECT_FALSE(stamped);
    // The line logged for the throwing callback above has another prefix, InvokeStanzaCallbacks,
    // so it does not count here.
    EXPECT_EQ(logs().Count("=>WsChatManager OnReceiveStanza Exception:"), 1);
    // Wrong kinds in a chat record are the message handler's own: logged, nothing reported.
    Dispatch(Stanza("chat", "x", ordered_json{{"dbid", "seven"}}));
    EXPECT_TRUE(logs().Contains("WsChatManager OnReceiveNewMessage message exception"));
    // Gives a queued report the chance to arrive; an empty list would prove little before that.
    Pump();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ChatDispatchTest, ReceivedMessagesReportMutesAndWaitForTheHistorySyncWhenPrivate) {
    // Two failed chat stanzas that differ in their code. 405 becomes a mute report carrying the
    // error text; 404 gives no report at all, not even as a received message, since Take returns a
    // single line for both.
    manager->OnReceiveStanza(
        Stanza("chat", "a", Content("chat", "a@chat", "me@chat"), false, 405, std::string("you are muted")));
    manager->OnReceiveStanza(Stanza("chat", "b", Content("chat", "a@chat", "me@chat"), false, 404, std::string("x")));
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnSendMessageFailedWithMute false you are muted"}));

    manager->OnReceiveStanza(Stanza("chat", "c", Content("chat", "a@chat", "me@chat")));
    manager->OnReceiveStanza(Stanza("chat", "d", Content("groupchat", "a@chat", "room@muc")));
    // The report names the other side of the conversation: for kind "chat" that is the sender
    // a@chat, for "groupchat" the room room@muc and not the member who wrote. Take has emptied the
    // list, so the mute line does not turn up again.
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnReceiveMessage a@chat", "OnReceiveMessage room@muc"}));
    // Of the four stanzas so far only "c" is queued: the two failed ones are left out as well as
    // the room message. The check is fatal because element 0 is read next.
    ASSERT_EQ(manager->_NeedSavePrivateHistory.size(), 1u) << "the room message is never stored";
    EXPECT_EQ(manager->_NeedSavePrivateHistory[0].From, "a@chat");
    EXPECT_EQ(manager->_NeedSavePrivateHistory[0].Dbid, "7");
    // The record holds the text PeerToPeer, not the stanza's own word "chat".
    EXPECT_EQ(manager->_NeedSavePrivateHistory[0].MessageType, "PeerToPeer");

    // With the flag set a private message bypasses the queue. The size stays 1, which also shows
    // that the message queued earlier is not taken out by a later arrival.
    manager->_IsSyncPrivateHistoryOver = true;
    manager->OnReceiveStanza(Stanza("chat", "e", Content("chat", "b@chat", "me@chat")));
    EXPECT_EQ(manager->_NeedSavePrivateHistory.size(), 1u) << "stored at once once the sync has ended";
}

// The handlers turn each event into one line of text, made of the event's number and its
// arguments, so a row can compare event, argument kinds and order at once.
TEST_F(ChatDispatchTest, MailNotificationsFireTheirEventByTheExactMessageType) {
    std::vector<std::string> fired;
    using Event = V3SDKManager::V3EventType;
    // One handler per event, each with its own copy of event, while fired is shared by reference.
    // The test object is passed as owner, and the handlers are removed by it at the end.
    for (const Event event :
         {Event::RefreshMail, Event::NewMailToGroup, Event::MailStatusChange, Event::GroupMemberLeave,
          Event::GroupMemberAdd})
        V3SDKManager::Instance()->RegisterEvent(
            event,
            [&fired, event](const V3SDKManager::EventArgs& args) {
                // Expected lines start with this number, 0 for RefreshMail up to 4 for
                // GroupMemberAdd, so renumbering the enum breaks them.
                std::string line = std::to_string(static_cast<int>(event));
                for (const auto& arg : args) {
                    // As gives null when the argument holds another type, so an argument is tried
                    // against three types and one that matches none leaves no trace in the line.
                    if (const auto* number = Host::As<std::int64_t>(arg)) line += " " + std::to_string(*number);
                    if (const auto* numbers = Host::As<std::vector<std::int64_t>>(arg)) {
                        line += " [";
                        // A space goes before a number unless the bracket has just been opened:
                        // 9000000000 and 2 give "[9000000000 2]".
                        for (const std::int64_t n : *numbers)
                            line += (line.back() == '[' ? "" : " ") + std::to_string(n);
                        line += "]";
                    }
                    if (Host::As<Payload>(arg)) line += " payload";
                }
                fired.push_back(line);
            },
            this);
    V3SDKManager::Instance()->RegisterEvent(
        std::string(WsChatManager::kChatUINotification),
        [&fired](const V3SDKManager::EventArgs& args) {
            // The size is tested first, so args[0] is not read from an empty list.
            fired.push_back(std::string("ui") + (args.size() == 1 && Host::As<Payload>(args[0]) ? " payload" : ""));
        },
        this);
    // Builds a notify stanza whose body is itself JSON text, as the dump shows, so the receiver
    // has to parse twice. Kind 5 puts the value under the mail key and other kinds under
    // notifyClientInfo, which means the kind 0 row carries an empty notifyClientInfo.
    const auto notify = [](int kind, ordered_json value) {
        ordered_json payload = {{"payloadTypeInEnum", kind}};
        payload[kind == 5 ? "mailAnnouncePayloadValue" : "notifyClientInfo"] = std::move(value);
        return Stanza("notify", "n", ordered_json{{"from", "svc"}, {"body", payload.dump()}});
    };
    struct Case {
        std::string stanza;
        std::vector<std::string> fired;
    };
    // Message types are compared exactly here, unlike stanza types: "newmailtouser" fires nothing.
    // NewMailToGroup passes on two numbers instead of the payload, and 9000000000 does not fit in
    // 32 bits, so a narrower type on the way would change the line.
    const std::vector<Case> cases = {
        {notify(5, {{"message_type", "NewMailToUser"}}), {"0 payload"}},
        {notify(5, {{"message_type", "NewMailToGroup"},
                    {"need_copy_mail_group_id", 9000000000},
                    {"need_copy_mail_group_type", 2}}),
         {"1 [9000000000 2]"}},
        {notify(5, {{"message_type", "MailGroupMemberLeave"}}), {"3 payload"}},
        {notify(5, {{"message_type", "MailGroupMemberAdd"}}), {"4 payload"}},
        {notify(5, {{"message_type", "MailStatusChange"}}), {"2 payload"}},
        {notify(5, {{"message_type", "newmailtouser"}}), {}},
        {notify(6, {{"notify_type", "attend_muc"}}), {"ui payload"}},
        {notify(0, ordered_json::object()), {}},
    };
    for (const auto& c : cases) {
        fired.clear();
        manager->OnReceiveStanza(c.stanza);
        // An event that arrived after the comparison could otherwise be counted for the next row.
        Pump();
        EXPECT_EQ(fired, c.fired) << c.stanza;
    }
    // The handlers sit in a shared instance and write into the local fired, so they must go before
    // the test returns. The numbered events are removed by owner alone, the named one by name and
    // owner.
    V3SDKManager::Instance()->UnregisterEvent(static_cast<const void*>(this));
    V3SDKManager::Instance()->UnregisterEvent(std::string(WsChatManager::kChatUINotification), this);
}

TEST_F(ChatDispatchTest, ChangedAnnouncementsWithABodyAreReportedAndPingAnswersClearTheList) {
    // Nests JSON text inside JSON: body is a text in content, and content goes as a text into
    // body_content.
    const auto changed = [](bool exist, const std::string& body) {
        const ordered_json content = {{"dbid", "1"}, {"message_speaker", "s"}, {"timestamp", 5}, {"body", body}};
        return Stanza("topping_notice_changed", "t",
                      ordered_json{{"muc_jid", "room@muc"}, {"exist", exist}, {"body_content", content.dump()}});
    };
    manager->OnReceiveStanza(changed(true, ""));
    EXPECT_TRUE(logs().Contains("WsChatManager OnReceiveAnnouncementChanged but not notify,json is "));
    manager->OnReceiveStanza(changed(true, R"({"payloadTypeInEnum":0})"));
    // Covers the stanza with the empty body too: had that one been reported, there would be two
    // lines here.
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnStickyAnnouncementMessage room@muc room@muc>me@chat+payload true "}));

    // The ids are entered by hand in place of pings really sent. The list goes from 2 to 2 to 0:
    // "zz" is not in it and changes nothing, while the answer to "p2" also removes "p1", which was
    // never answered.
    beat->AddHeartBeatFiredId("p1");
    beat->AddHeartBeatFiredId("p2");
    manager->OnReceiveStanza(Stanza("ping", "zz"));
    EXPECT_EQ(beat->HeartBeatFiredIdList.size(), 2u) << "an unlisted id changes nothing";
    manager->OnReceiveStanza(Stanza("ping", "p2"));
    EXPECT_TRUE(beat->HeartBeatFiredIdList.empty()) << "one answer clears every outstanding ping";
}

TEST_F(ChatDispatchTest, TheOrderToDeleteTheLocalChatClosesTheDatabaseAndAnswersWithAFreshId) {
    Vyn::RealmManager::SetUserId("c1");
    // Set beforehand so that its reset by the stanza can be seen.
    manager->_IsSyncPrivateHistoryOver = true;
    manager->OnReceiveStanza(Stanza("clear_private_chat_notify", "d1"));
    // Checked before the pump: closing the database and resetting the flag must be done by the
    // time OnReceiveStanza returns, while the answer is looked for only after pumping.
    EXPECT_TRUE(Vyn::RealmManager::OpenRealms().empty());
    EXPECT_FALSE(manager->_IsSyncPrivateHistoryOver);
    Pump();
    const auto acks = SentOfType("clear_private_chat_notify_ack");
    ASSERT_EQ(acks.size(), 1u);
    // The default turns a missing id into an empty text, which fails the length check below
    // instead of throwing. An answer that repeated the order's own "d1" would fail it too.
    const std::string id = acks[0].value("msg_id", "");
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id, Host::TextUtil::ToLowerInvariant(id));
    EXPECT_EQ(acks[0]["content"], "");
    // A private message now waits for a sync.
    manager->OnReceiveStanza(Stanza("chat", "c", Content("chat", "a@chat", "me@chat")));
    EXPECT_EQ(manager->_NeedSavePrivateHistory.size(), 1u);
}

TEST_F(ChatDispatchTest, EachRequestsReplyTellsTheAppWithThePartsTexts) {
    using Make = std::function<WsChatManager::StanzaCallback(WsChatManager&)>;
    ChatMessage sent;
    // The ack rows capture sent by reference, so it has to outlive the loop that calls them.
    sent.id = "s1";
    const ordered_json presence = {{"muc_jid", "room@muc"}, {"affiliation", "member"}};
    const ordered_json page = {{"jid", "a@chat"},
                               {"chat_record", ordered_json::array({Content("chat", "a@chat", "me@chat", 1),
                                                                 Content("chat", "b@chat", "me@chat", 2)})}};
    // The record says room@muc, but the rows below expect asked@muc: a reply is reported under the
    // room the request named. A pushed change has no request behind it and is reported under the
    // room in the stanza.
    const ordered_json sticky = {
        {"muc_jid", "room@muc"},
        {"exist", true},
        {"body_content", ordered_json{{"dbid", "1"}, {"body", R"({"payloadTypeInEnum":0})"}}.dump()}};
    // Only entries with exactly three parts between bars count, and the third is cut at "@". The
    // first gives c7 and the last, which has no "@", gives c9; the entries with two and four parts
    // are dropped, leaving [c7,c9].
    const ordered_json blacklist = {
        {"black_list", {"gateway2|g1:1.0|c7@chat.example", "a|b@x", "a|b|c|d@x", "p|q|c9"}}};
    struct Case {
        std::string name;
        // Makes the callback under test from the manager, with the arguments the request would
        // have had.
        Make make;
        std::string reply;
        std::vector<std::string> calls;
    };
    // The failure rows show what a callback falls back on. A stranger switch reply without error
    // text, or the text "null", reports off with "unknown error.", while a null ack reports
    // nothing. A failed black list reply gives an empty list even though the stanza carries one,
    // and a failed add gives [] rather than the ids asked for. A failed set still names the value
    // asked for. On success an error text in the stanza is left out, as in the leave row.
    const std::vector<Case> cases = {
        {"ack", [&](WsChatManager& m) { return m.SendMessageReply(sent); }, Stanza("chat_ack", "r"),
         {"OnSendMessageComplete"}},
        {"ack failed", [&](WsChatManager& m) { return m.SendMessageReply(sent); },
         Stanza("chat_ack", "r", std::nullopt, false, 1, std::string("too long")), {"OnSendMessageFailed false too long"}},
        {"ack null", [&](WsChatManager& m) { return m.SendMessageReply(sent); }, "null", {}},
        {"enter", [](WsChatManager& m) { return m.EnterMucRoomReply(false); }, Stanza("presence", "r", presence),
         {"OnEnterMucRoom room@muc true "}},
        {"re-enter", [](WsChatManager& m) { return m.EnterMucRoomReply(true); },
         Stanza("presence", "r", presence, false, 3, std::string("full")), {"OnReEnterMucRoom room@muc false full"}},
        {"enter no room", [](WsChatManager& m) { return m.EnterMucRoomReply(false); }, Stanza("presence", "r"), {}},
        {"leave", [](WsChatManager& m) { return m.LeaveMucRoomReply(); },
         Stanza("unpresence", "r", presence, true, 0, std::string("ignored")), {"OnLeaveMucRoom room@muc true "}},
        {"history", [](WsChatManager& m) { return m.GetHistoryMessageReply("a@chat"); },
         Stanza("muc_history", "r", page), {"OnHistoryMessage a@chat [a@chat,b@chat] true "}},
        {"history without page", [](WsChatManager& m) { return m.GetHistoryMessageReply("a@chat"); },
         Stanza("muc_history", "r"), {}},
        {"reference", [](WsChatManager& m) { return m.GetReferenceMessageReply("a@chat"); },
         Stanza("chat_reply", "r", page), {"OnReferenceMessage a@chat [a@chat,b@chat] true "}},
        {"sticky", [](WsChatManager& m) { return m.GetStickyAnnouncementReply("asked@muc"); },
         Stanza("get_topping_notice", "r", sticky),
         {"OnStickyAnnouncementMessage asked@muc asked@muc>me@chat+payload true "}},
        {"sticky failed", [](WsChatManager& m) { return m.GetStickyAnnouncementReply("asked@muc"); },
         Stanza("get_topping_notice", "r", sticky, false), {}},
        {"get switch", [](WsChatManager& m) { return m.GetStrangerSwitchReply(); },
         Stanza("get_receive_stranger_chat_message_switch", "r", ordered_json{{"receive_stranger_chat_message", true}}),
         {"OnGetStrangerSwitchCallBack on true "}},
        {"get switch failed", [](WsChatManager& m) { return m.GetStrangerSwitchReply(); },
         Stanza("get_receive_stranger_chat_message_switch", "r", std::nullopt, false),
         {"OnGetStrangerSwitchCallBack off false unknown error."}},
        {"get switch null", [](WsChatManager& m) { return m.GetStrangerSwitchReply(); }, "null",
         {"OnGetStrangerSwitchCallBack off false unknown error."}},
        {"set switch", [](WsChatManager& m) { return m.SetStrangerSwitchReply(true); },
         Stanza("set_receive_stranger_chat_message_switch", "r"), {"OnSetStrangerSwitchCallBack on true "}},
        {"set switch failed", [](WsChatManager& m) { return m.SetStrangerSwitchReply(true); },
         Stanza("set_receive_stranger_chat_message_switch", "r", std::nullopt, false, 2, std::string("no")),
         {"OnSetStrangerSwitchCallBack on false no"}},
        {"black list", [](WsChatManager& m) { return m.GetBlackListReply(); },
         Stanza("get_black_list", "r", blacklist), {"OnGetBlackListCallBack [c7,c9] true "}},
        {"black list failed", [](WsChatManager& m) { return m.GetBlackListReply(); },
         Stanza("get_black_list", "r", blacklist, false), {"OnGetBlackListCallBack [] false "}},
        {"add black list", [](WsChatManager& m) { return m.AddBlacklistReply({"c1", "c2"}); },
         Stanza("add_black_list", "r"), {"OnSetBlackListCallBack [c1,c2] true 设置黑名单成功"}},
        {"add black list failed", [](WsChatManager& m) { return m.AddBlacklistReply({"c1"}); },
         Stanza("add_black_list", "r", std::nullopt, false), {"OnSetBlackListCallBack [] false 设置黑名单失败"}},
        {"delete sessions", [](WsChatManager& m) { return m.DeleteSessionListReply(); },
         Stanza("delete_private_session", "r"), {}},
    };
    for (const auto& c : cases) {
        calls.clear();
        const auto callback = c.make(*manager);
        // A row that expects no calls accepts both a quiet return and a throw, and one throwing
        // callback does not end the loop.
        try {
            callback(c.reply);
        } catch (const std::exception&) {
            // What the dispatcher logs; the app hears nothing.
        }
        // No pump comes between the call and the comparison, so the callbacks have to reach the
        // handler before they return.
        EXPECT_EQ(calls, c.calls) << c.name;
    }
    // Deleting sessions makes no app call, so its log line is the only trace of the last row.
    EXPECT_TRUE(logs().Contains("chat=>DeleteSessionListFormServer isSuccess: True"));
}

}  // namespace
