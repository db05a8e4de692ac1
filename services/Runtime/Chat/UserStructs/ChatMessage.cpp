/*
 * Builds chat messages and session entries from received contents, database rows and JSON, and
 * writes them back to JSON or a log line. Both CreateChatMessage overloads parse the payload text
 * and give a default message when a part can't be read. ToJsonObject and FromJsonObject share
 * their key names, so a key changed in one has to change in the other. isSystem is worked out from
 * the settings at each call, so it is written but not read back.
 */
#include "services/Runtime/Chat/UserStructs/ChatMessage.h"

#include <exception>
#include <utility>

#include "host/base/Format.h"
#include "services/Runtime/Auth/VynGameTime.h"
#include "services/Runtime/Utils/VynSettings.h"

namespace Vyn::Chat {

namespace {

using Wire::Json;
using Wire::OrderedJson;
using Wire::Value;

// An absent payload is written as a default-made JSON value, so its key is there either way.
OrderedJson WritePayload(const std::optional<Payload>& payload) {
    return payload ? payload->ToJsonObject() : OrderedJson();
}
std::optional<Payload> ReadPayload(const Json& json, const char* key) {
    const Json* object = Wire::OptObject(json, key);
    if (!object) return std::nullopt;
    return Payload::FromJsonObject(*object);
}
// A payload in a log line: its type name, as the records print themselves.
std::string PayloadText(const std::optional<Payload>& payload) {
    return payload ? "Vyn.Chat.Payload" : "";
}

}  // namespace

bool ChatMessage::isSystem() const {
    const auto settings = Utils::VynSettings::Current();
    // Without settings or a configured sender no message counts as a system one. The check for
    // empty matters: otherwise a message from "" would match an unset sender.
    if (!settings || settings->chatSystemSenderJid.empty()) return false;
    return from && *from == settings->chatSystemSenderJid;
}

ChatMessage ChatMessage::CreateChatMessage(const WsChatMessageContent& content, const std::string& userId) {
    try {
        ChatMessage message;
        // A group message is filed under the id it was sent to: sender s, receiver g and user u
        // give from g, to u, and s is not kept. Other types keep sender and receiver as they are.
        if (content.ChatType == MsgType::PeerToGroup) {
            message.from = content.ReceiveJid;
            message.to = userId;
        } else {
            message.from = content.SenderJid;
            message.to = content.ReceiveJid;
        }
        message.id = std::string();
        message.dbid = std::to_string(content.Dbid);
        message.tid = std::to_string(content.Tid);
        // Ends in the catch below, so the caller gets an empty message and not a half-filled one.
        if (!content.Body) throw ChatWireError("the message has no body");
        message.payload = Payload::FromJson(*content.Body);
        // No referred message is normal, but one that is there and can't be parsed fails the whole
        // message.
        if (content.ReferMessage && !content.ReferMessage->empty())
            message.referPayload = Payload::FromJson(*content.ReferMessage);
        message.messageType = content.ChatType;
        // A time outside the calendar is refused before it is converted (the product would overflow).
        constexpr std::int64_t kTicksPerMs = 10000;
        // The range of DateTime, counted in milliseconds from the Unix epoch. Integer division
        // cuts towards zero, so both limits fall inside the range: -25000 ticks would give -2 ms
        // and 25000 ticks 2 ms.
        constexpr std::int64_t kMinMs = -Host::DateTime::UnixEpochTicks / kTicksPerMs;
        constexpr std::int64_t kMaxMs = (Host::DateTime::MaxTicks - Host::DateTime::UnixEpochTicks) / kTicksPerMs;
        if (content.MessagePublishTime < kMinMs || content.MessagePublishTime > kMaxMs)
            throw ChatWireError("message_publish_time is outside the calendar");
        // Stored as DateTime ticks, the unit ToString expects.
        message.timeStamp = VynGameTime::UnixTimestampMillisecondsToDateTime(content.MessagePublishTime).Ticks();
        message.historyId = std::string();
        return message;
    } catch (const std::exception&) {
        return ChatMessage{};
    }
}

ChatMessage ChatMessage::CreateChatMessage(const ChatMessageDataBaseModel& row) {
    try {
        ChatMessage message;
        message.id = std::string();
        message.from = row.From;
        message.to = row.To;
        message.dbid = row.Dbid;
        message.tid = row.Tid;
        if (!row.Body) throw ChatWireError("the row has no body");
        message.payload = Payload::FromJson(*row.Body);
        if (row.ReferMessage && !row.ReferMessage->empty()) message.referPayload = Payload::FromJson(*row.ReferMessage);
        // No type is read from the row, so each one becomes peer to peer. Its time is copied
        // unconverted and thus has to be in ticks already.
        message.messageType = MsgType::PeerToPeer;
        message.timeStamp = row.TimeStamp;
        message.historyId = std::string();
        return message;
    } catch (const std::exception&) {
        return ChatMessage{};
    }
}

std::string ChatMessage::ToString() const {
    std::string time;
    try {
        time = Host::DateTime(timeStamp).ToString();
    } catch (const std::exception&) {
        // Ticks that can't be made into a date are printed as the bare number, so that such a
        // message can still be logged.
        time = std::to_string(timeStamp);
    }
    return Host::Format(
        "ChatMessage: from = {0}; to = {1}; tid = {2}; dbid = {3}; messageType = {4}; payload = {5}; "
        "referPayload = {6}; timeStamp = {7}; historyId = {8}",
        from.value_or(""), to.value_or(""), tid.value_or(""), dbid.value_or(""), messageType, PayloadText(payload),
        PayloadText(referPayload), time, historyId.value_or(""));
}

OrderedJson ChatMessage::ToJsonObject() const {
    return {{"id", Value(id)},
            {"from", Value(from)},
            {"to", Value(to)},
            {"dbid", Value(dbid)},
            {"tid", Value(tid)},
            {"payload", WritePayload(payload)},
            {"referPayload", WritePayload(referPayload)},
            {"messageType", static_cast<std::int32_t>(messageType)},
            {"timeStamp", timeStamp},
            {"historyId", Value(historyId)},
            {"messageSubType", Value(messageSubType)},
            {"isSystem", isSystem()}};
}

ChatMessage ChatMessage::FromJsonObject(const Json& json) {
    ChatMessage m;
    m.id = Wire::OptText(json, "id");
    m.from = Wire::OptText(json, "from");
    m.to = Wire::OptText(json, "to");
    m.dbid = Wire::OptText(json, "dbid");
    m.tid = Wire::OptText(json, "tid");
    m.payload = ReadPayload(json, "payload");
    m.referPayload = ReadPayload(json, "referPayload");
    // The number is cast as it stands, so one that names no MsgType is kept and written out again
    // unchanged.
    m.messageType = static_cast<MsgType>(Wire::Int32(json, "messageType"));
    m.timeStamp = Wire::Int64(json, "timeStamp");
    m.historyId = Wire::OptText(json, "historyId");
    m.messageSubType = Wire::OptText(json, "messageSubType");
    return m;
}

SessionInfo SessionInfo::CreateSessionInfo(ChatMessage latestMessage, std::optional<std::string> meta) {
    // The values go in by position and must follow the order of the struct's fields. The flag is
    // set here and not worked out from the message.
    return {std::move(latestMessage), true, std::move(meta)};
}

SessionInfo SessionInfo::CreateSessionInfo(std::optional<std::string> meta) {
    // The message is a mere filler; readers go by the flag, as SessionMap does before it compares
    // times.
    return {ChatMessage{}, false, std::move(meta)};
}

OrderedJson SessionInfo::ToJsonObject() const {
    return {
        {"latestMessage", latestMessage.ToJsonObject()}, {"hasLatestMessage", hasLatestMessage}, {"meta", Value(meta)}};
}

SessionInfo SessionInfo::FromJsonObject(const Json& json) {
    SessionInfo info;
    // Without a message object the default one stays, while the flag is read on its own below.
    if (const Json* message = Wire::OptObject(json, "latestMessage"))
        info.latestMessage = ChatMessage::FromJsonObject(*message);
    info.hasLatestMessage = Wire::Bool(json, "hasLatestMessage");
    info.meta = Wire::OptText(json, "meta");
    return info;
}

std::string StickyAnnounceMsg::ToString() const {
    // Only the payload's type name is printed, so the announcement's content stays out of the
    // text.
    return Host::Format("StickyAnnounceMsg: from = {0}; to = {1}; payload = {2}", From, To, PayloadText(AnnounceInfo));
}

}  // namespace Vyn::Chat
