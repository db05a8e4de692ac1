// The chat wire: the envelope's written form and its reading of replies, the type table, the first
// look at a stanza, the inner records and payloads, what bad stanzas get, and a received message
// turned into the app's chat message.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "services/Runtime/Chat/UserStructs/ChatMessage.h"
#include "services/Runtime/Chat/UserStructs/WsChatMessage.h"
#include "services/Runtime/Chat/UserStructs/WsChatRecords.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/tests/VynLogFixture.h"

namespace {

using namespace Vyn::Chat;
using Type = WsChatMessageType;

// Every test starts with the app info fixed to "g1", because a new envelope takes its game_id from
// there and the literal texts below spell it out.
class ChatWireTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        Vyn::SDKAppInfo::Use({"g1", "1.0"});
    }
};

// A private message from the server, with `body` as its payload text.
std::string Delivered(const std::string& chatType, const std::string& body, std::int64_t publishTime = 1700000000123) {
    // The body goes in unquoted, so the caller has to pass a whole JSON value: either null or a
    // string literal with its own quotes. chat_type gets its quotes here, and nothing is escaped.
    return R"({"chat_type":")" + chatType + R"(","dbid":77,"message_publish_time":)" + std::to_string(publishTime) +
           R"(,"tid":5,"sender_jid":"alice@chat","receiver_jid":"room1@muc","body":)" + body + "}";
}

TEST_F(ChatWireTest, ANewEnvelopeWritesEveryKeyInOrderAndRequestsCarryTheirRecordAsAString) {
    // With nothing set, the type is presence, unset texts are written as null rather than left
    // out, and the key order is part of the comparison.
    EXPECT_EQ(WsChatMessage<std::string>().ToJson(),
              R"({"game_id":"g1","type":"presence","msg_id":null,"content":null,"result":null,"success":false,)"
              R"("err_code":0,"err_msg":null})");

    // A record is first written as JSON text and then placed in the envelope as a string, which is
    // why its quotes show up escaped in the expected text.
    WsChatMessage<WsPresenceMessage> enter;
    enter.MessageId = "m1";
    enter.Content = WsPresenceMessage{"room1@muc"};
    EXPECT_EQ(enter.ToJson(),
              R"({"game_id":"g1","type":"presence","msg_id":"m1","content":"{\"muc_jid\":\"room1@muc\"}",)"
              R"("result":null,"success":false,"err_code":0,"err_msg":null})");

    WsChatMessage<WsStrangerSwitchMessage> query;
    query.Type = Type::GetStrangerSwitch;
    query.Content = WsStrangerSwitchMessage{};
    // Parsing the envelope takes off one level of escaping, so the content can be compared with
    // the plain text of the inner record.
    const auto sent = nlohmann::json::parse(query.ToJson());
    EXPECT_EQ(sent["type"], "get_receive_stranger_chat_message_switch");
    EXPECT_EQ(sent["content"], R"({"switch_name":"receive_stranger_chat_message","switch_value":false})");

    WsChatMessage<std::string> blackList;
    blackList.Type = Type::GetBlackList;
    // An empty text stays "" on the wire, unlike the unset content of the first envelope, which is
    // written as null.
    blackList.Content = "";
    EXPECT_EQ(nlohmann::json::parse(blackList.ToJson())["content"], "");

    // A value outside the table goes out as "unknown".
    WsChatMessage<std::string> odd;
    // 22 is the first value past 21, where the loop over the type table in the next test ends.
    odd.Type = static_cast<Type>(22);
    EXPECT_EQ(nlohmann::json::parse(odd.ToJson())["type"], "unknown");
}

TEST_F(ChatWireTest, TypeNamesReadInAnyLetterCaseButExactly) {
    // Letter case is ignored, but blanks are not trimmed: "chat " with its trailing blank reads as
    // UnKnown, just like the empty name.
    const std::vector<std::pair<std::string, Type>> names = {
        {"CHAT", Type::Chat},      {"Chat", Type::Chat},
        {"chat ", Type::UnKnown},  {"login", Type::Login},
        {"", Type::UnKnown},       {"clear_private_chat_notify_ack", Type::NotifyDeleteLocalPrivateChatAck},
        {"unknown", Type::UnKnown}};
    for (const auto& [name, type] : names) EXPECT_EQ(WsChatMessageBase::GetMessageTypeWithName(name), type) << name;
    EXPECT_EQ(WsChatMessageBase::GetMessageNameWithType(static_cast<Type>(22)), "unknown");
    EXPECT_EQ(WsChatMessageBase::GetMessageNameWithType(Type::Login), "login");
    EXPECT_EQ(WsChatMessageBase::GetMessageNameWithType(Type::UnKnown), "unknown");
    // Every name reads back as its own type.
    for (int value = 0; value <= 21; ++value) {
        const auto type = static_cast<Type>(value);
        EXPECT_EQ(WsChatMessageBase::GetMessageTypeWithName(WsChatMessageBase::GetMessageNameWithType(type)), type);
    }
}

TEST_F(ChatWireTest, APeekGivesTypeAndMsgIdOfAnyText) {
    // The peek answers with UnKnown and an empty id where the full reading would throw. A numeric
    // msg_id comes back as its digits, 42 as "42", but a numeric type is not taken as an enum
    // value: 7 gives UnKnown. The last row is an unclosed text nested 200 levels deep.
    const std::vector<std::tuple<std::string, Type, std::string>> stanzas = {
        {"{}", Type::UnKnown, ""},
        {R"({"type":"chat_ack","msg_id":42})", Type::ChatAck, "42"},
        {R"({"type":"LOGIN","msg_id":"a1"})", Type::Login, "a1"},
        {R"({"type":7,"msg_id":null})", Type::UnKnown, ""},
        {"not json", Type::UnKnown, ""},
        {"[1,2]", Type::UnKnown, ""},
        {std::string(200, '['), Type::UnKnown, ""},
    };
    for (const auto& [text, type, id] : stanzas) {
        const auto peek = WsChatMessageBase::GetMessageTypeWithJson(text);
        EXPECT_EQ(peek.first, type) << text;
        EXPECT_EQ(peek.second, id) << text;
    }
}

TEST_F(ChatWireTest, RepliesReadTheirRecordFromTheResultString) {
    // Three ways to send no record: null, a missing key and an empty string. Each fragment brings
    // its own trailing comma, so the stanza stays valid JSON when the fragment is empty.
    for (const std::string result : {R"("result":null,)", "", R"("result":"",)"}) {
        const auto reply = WsChatMessage<WsPresenceMessageResult>::FromJson(R"({"type":"presence","msg_id":"m1",)" +
                                                                            result + R"("success":true})");
        ASSERT_TRUE(reply) << result;
        EXPECT_FALSE(reply->Result) << result;
        EXPECT_TRUE(reply->Success);
        EXPECT_EQ(reply->MessageId, "m1");
    }

    // In a raw string the backslashes reach the parser, so result is a string whose text is the
    // record. The unknown key "extra" is ignored.
    const auto entered = WsChatMessage<WsPresenceMessageResult>::FromJson(
        R"({"game_id":null,"type":"unpresence","result":"{\"muc_jid\":\"r\",\"affiliation\":\"admin\"}","err_code":7,"extra":1})");
    ASSERT_TRUE(entered && entered->Result);
    // A null game_id reads as an empty text and does not fall back to the app's own "g1".
    EXPECT_EQ(entered->GameId, "");
    EXPECT_EQ(entered->Type, Type::UnPresence);
    EXPECT_EQ(entered->Result->MucJid, "r");
    EXPECT_EQ(entered->Result->Affiliation, AffiliationType::Member);  // an unknown affiliation
    EXPECT_EQ(entered->ErrorCode, 7);
    // The key is absent here, so the message stays none; a null err_msg in a text envelope, as
    // below, reads as "".
    EXPECT_FALSE(entered->ErrorMsg);

    // A text envelope reads null texts as empty ones.
    const auto ack =
        WsChatMessage<std::string>::FromJson(R"({"type":"chat_ack","msg_id":null,"result":null,"err_msg":null})");
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->MessageId, "");
    EXPECT_EQ(ack->Result, "");
    EXPECT_EQ(ack->ErrorMsg, "");
    EXPECT_FALSE(ack->Content);  // absent stays none

    // Only the outer record is a string. The entries of chat_record are plain objects inside it,
    // with no further level of escaping.
    const auto history = WsChatMessage<WsGetHistoryMessageResult>::FromJson(
        R"({"type":"muc_history","result":"{\"jid\":\"room1@muc\",\"chat_record\":[{\"chat_type\":\"groupchat\",\"dbid\":9}]}"})");
    ASSERT_TRUE(history && history->Result);
    ASSERT_EQ(history->Result->Messages.size(), 1u);
    EXPECT_EQ(history->Result->Messages[0].ChatType, MsgType::PeerToGroup);
    EXPECT_EQ(history->Result->Messages[0].Dbid, 9);

    // A bare null is a valid text without an envelope and gives no value, whereas "[]" in the next
    // test throws.
    EXPECT_FALSE(WsChatMessage<std::string>::FromJson("null"));
}

TEST_F(ChatWireTest, BadStanzasThrowAClearError) {
    // Numbers must be whole and in range: 1.5 is refused, 18446744073709551615 is 2^64 - 1 and
    // exceeds a signed 64-bit dbid, and 4294967296 is 2^32 and exceeds a 32-bit err_code. A number
    // is not accepted as text either, nor text as a number, as the quoted dbid and the numeric
    // chat_type show.
    const std::vector<std::string> bad = {
        "not json",
        "[]",
        R"({"type":"chat","result":{"dbid":1}})",   // an object where the protocol has a string
        R"({"type":"chat","result":"{not json"})",  // an inner text that is no JSON
        R"({"type":"chat","result":"[1]"})",        // an inner text that is no object
        R"({"type":"chat","result":"{\"dbid\":\"1\"}"})",
        R"({"type":"chat","result":"{\"dbid\":1.5}"})",
        R"({"type":"chat","result":"{\"dbid\":18446744073709551615}"})",
        R"({"type":"chat","err_code":4294967296})",
        R"({"type":"chat","success":"yes"})",
        R"({"type":"chat","msg_id":["a"]})",
        R"({"type":"chat","result":"{\"chat_type\":1}"})",
        R"({"type":"chat","result":"{\"body\":{}}"})",
    };
    for (const auto& text : bad)
        EXPECT_THROW(WsChatMessage<WsChatMessageContent>::FromJson(text), ChatWireError) << text;
    // Lists are checked down to their elements: one wrong element refuses the whole stanza instead
    // of being dropped.
    EXPECT_THROW(WsChatMessage<WsGetHistoryMessageResult>::FromJson(R"({"result":"{\"chat_record\":[1]}"})"),
                 ChatWireError);
    EXPECT_THROW(WsChatMessage<WsAddBlackListMessage>::FromJson(R"({"result":"{\"black_list\":[1]}"})"), ChatWireError);
    // The brackets are balanced, so this is well-formed JSON, but a hundred levels deep and with
    // an array where the envelope should be.
    EXPECT_THROW(WsChatMessage<std::string>::FromJson(std::string(100, '[') + std::string(100, ']')), ChatWireError);
}

TEST_F(ChatWireTest, AReceivedMessageBecomesTheAppsChatMessage) {
    // The outer quotes belong to the value: this is a JSON string literal holding the payload's
    // JSON, as Delivered needs it.
    const std::string body = R"("{\"payloadTypeInString\":\"text\",\"textPayloadValue\":{\"content\":\"hi\"}}")";
    const auto room = WsChatMessageContent::FromJsonObject(Wire::Parse(Delivered("groupchat", body)));
    const ChatMessage fromRoom = ChatMessage::CreateChatMessage(room, "me@chat");
    // For a room message the app sees the room, taken from receiver_jid, as the sender and its own
    // id as the receiver. The person who wrote it, alice@chat, appears in neither field; the
    // private message below keeps both ids from the stanza.
    EXPECT_EQ(fromRoom.from, "room1@muc");
    EXPECT_EQ(fromRoom.to, "me@chat");
    EXPECT_EQ(fromRoom.id, "");
    EXPECT_EQ(fromRoom.dbid, "77");
    EXPECT_EQ(fromRoom.tid, "5");
    EXPECT_EQ(fromRoom.messageType, MsgType::PeerToGroup);
    // Time is counted in ticks of 100 nanoseconds from the year 1. 621355968000000000 is the tick
    // count at 1 January 1970, and a millisecond has 10000 ticks, so 1700000000123 becomes
    // 638355968001230000.
    EXPECT_EQ(fromRoom.timeStamp, 621355968000000000 + 1700000000123 * 10000);
    ASSERT_TRUE(fromRoom.payload && fromRoom.payload->textPayloadValue);
    EXPECT_EQ(fromRoom.payload->textPayloadValue->content, "hi");
    EXPECT_EQ(fromRoom.payload->source, "player");  // absent keeps the constructed value
    EXPECT_FALSE(fromRoom.referPayload);
    EXPECT_EQ(fromRoom.historyId, "");
    EXPECT_FALSE(fromRoom.messageSubType);

    // A publish time of 0 is a valid time, the start of 1970, and must not be mistaken for a
    // missing one.
    const auto peer = WsChatMessageContent::FromJsonObject(Wire::Parse(Delivered("chat", body, 0)));
    const ChatMessage privateOne = ChatMessage::CreateChatMessage(peer, "me@chat");
    EXPECT_EQ(privateOne.from, "alice@chat");
    EXPECT_EQ(privateOne.to, "room1@muc");
    EXPECT_EQ(privateOne.timeStamp, 621355968000000000);

    // Chat types are compared with their letter case, unlike the envelope's type names: "Chat" is
    // Invalid although "chat" is a private message.
    const auto weird = WsChatMessageContent::FromJsonObject(Wire::Parse(Delivered("Chat", body)));
    EXPECT_EQ(weird.ChatType, MsgType::Invalid);

    // A body that is null or no payload, or a time outside the calendar, gives the empty message.
    for (const auto& text : {Delivered("chat", "null"), Delivered("chat", R"("{broken")"), Delivered("chat", R"("[]")"),
                             Delivered("chat", body, std::numeric_limits<std::int64_t>::max())}) {
        const ChatMessage empty =
            ChatMessage::CreateChatMessage(WsChatMessageContent::FromJsonObject(Wire::Parse(text)), "me");
        // The result is empty as a whole, not partly filled: the stanza carried dbid 77, yet dbid
        // is unset.
        EXPECT_FALSE(empty.from || empty.to || empty.id || empty.dbid || empty.payload) << text;
        EXPECT_EQ(empty.timeStamp, 0) << text;
        EXPECT_EQ(empty.messageType, MsgType::Invalid) << text;
    }
}

TEST_F(ChatWireTest, PayloadsWriteEveryFieldAndNotificationsReadWithoutMailFields) {
    Payload payload;
    payload.payloadTypeInString = "text";
    // The first inner braces fill the type fields of the base, then come content, source language
    // and translations. "zh" stands before "de" on purpose: the written text must keep the order
    // of insertion, which a sorted map would turn round.
    payload.textPayloadValue =
        TextPayloadVal{{"text", PayloadType::TextType}, "hi", std::nullopt, TextMap{{"zh", "你好"}, {"de", "hallo"}}};
    EXPECT_EQ(
        payload.ToJson(),
        R"({"payloadTypeInString":"text","payloadTypeInEnum":0,"meta":null,"textPayloadValue":{"content":"hi",)"
        R"("sourceLanguage":null,"contentTranslated":{"zh":"你好","de":"hallo"},"payloadTypeInString":"text",)"
        R"("payloadTypeInEnum":0},"imagePayloadValue":null,"audioPayloadValue":null,"videoPayloadValue":null,)"
        R"("userDefinedPayloadValue":null,"mailAnnouncePayloadValue":null,"notifyClientInfo":null,"source":"player"})");
    // Comparing the written texts checks all written fields at once, so a field lost in reading
    // shows up as a difference.
    const auto back = Payload::FromJson(payload.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), payload.ToJson());

    // The body is a payload written as text inside a record that is itself text, hence three
    // backslashes before its inner quotes.
    const auto notify = WsChatMessage<WsNotifyResult>::FromJson(
        R"({"type":"notify","result":"{\"from\":\"sys\",\"body\":\"{\\\"payloadTypeInEnum\\\":5}\"}"})");
    ASSERT_TRUE(notify && notify->Result && notify->Result->Content);
    EXPECT_EQ(notify->Result->From, "sys");
    EXPECT_EQ(notify->Result->Content->payloadTypeInEnum, PayloadType::MailType);
    EXPECT_FALSE(notify->Result->Content->mailAnnouncePayloadValue);

    const auto mail = Payload::FromJson(
        R"({"payloadTypeInEnum":5,"mailAnnouncePayloadValue":{"message_type":"NewMailToGroup",)"
        R"("need_copy_mail_group_id":9007199254740993,"new_mails":[{"nmid":1,"box_id":2}],"status_change_mails":null}})");
    ASSERT_TRUE(mail && mail->mailAnnouncePayloadValue);
    EXPECT_EQ(mail->mailAnnouncePayloadValue->message_type,
              MailAnnounceMessageType::MESSAGE_TYPE_MAIL_NEW_MAIL_TO_GROUP);
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; it would come
    // back as ...992 if the reading went through floating point.
    EXPECT_EQ(mail->mailAnnouncePayloadValue->need_copy_mail_group_id, 9007199254740993);
    ASSERT_TRUE(mail->mailAnnouncePayloadValue->new_mails);
    EXPECT_EQ(mail->mailAnnouncePayloadValue->new_mails->at(0).GetBoxId(), 2);
    // A missing list and a null one both read as none: lost_mails is absent from the text,
    // status_change_mails is null.
    EXPECT_FALSE(mail->mailAnnouncePayloadValue->lost_mails);
    EXPECT_FALSE(mail->mailAnnouncePayloadValue->status_change_mails);

    const auto announcement = WsChatMessage<WsStickyAnnouncementResult>::FromJson(
        R"({"type":"topping_notice_changed","result":"{\"muc_jid\":\"r\",\"exist\":true,\"body_content\":\"\",\"bodytype\":\"text\"}"})");
    ASSERT_TRUE(announcement && announcement->Result);
    EXPECT_TRUE(announcement->Result->Exist);
    // An empty body_content gives no content, even though the announcement is reported as
    // existing.
    EXPECT_FALSE(announcement->Result->Content);
}

TEST_F(ChatWireTest, SessionEntriesWriteTheirMessageAndSystemSendersFollowTheSetting) {
    // Without a message the entry still writes a full latestMessage object with its unset fields
    // as null, so a reader has to go by hasLatestMessage.
    const SessionInfo none = SessionInfo::CreateSessionInfo(std::string("m"));
    EXPECT_EQ(Wire::Dump(none.ToJsonObject()),
              R"({"latestMessage":{"id":null,"from":null,"to":null,"dbid":null,"tid":null,"payload":null,)"
              R"("referPayload":null,"messageType":0,"timeStamp":0,"historyId":null,"messageSubType":null,)"
              R"("isSystem":false},"hasLatestMessage":false,"meta":"m"})");

    Vyn::Utils::VynSettingsValues settings;
    // Whether a message is a system one is decided by comparing its sender with this setting; the
    // message stores no flag of its own.
    settings.chatSystemSenderJid = "system@chat";
    Vyn::Utils::VynSettings::Use(settings);
    ChatMessage message;
    message.from = "system@chat";
    message.timeStamp = 621355968000000000;
    EXPECT_TRUE(message.isSystem());
    const SessionInfo entry = SessionInfo::CreateSessionInfo(message, std::nullopt);
    // The entry goes through its text form and back, so the reading also has to accept the derived
    // isSystem key that the writing adds.
    const SessionInfo read = SessionInfo::FromJsonObject(Wire::Parse(Wire::Dump(entry.ToJsonObject())));
    EXPECT_TRUE(read.hasLatestMessage);
    EXPECT_EQ(read.latestMessage.from, "system@chat");
    EXPECT_EQ(read.latestMessage.timeStamp, 621355968000000000);
    EXPECT_FALSE(read.meta);
    // The answer follows the current sender at each call, so changing the field is enough to
    // change it.
    message.from = "alice@chat";
    EXPECT_FALSE(message.isSystem());
}

}  // namespace
