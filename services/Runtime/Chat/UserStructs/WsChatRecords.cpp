/*
 * Translates the chat protocol's inner records between C++ structs and JSON objects, with a writer
 * and a reader for each record. WsChatMessage drives both: it dumps the written object into the
 * text of the envelope, and on reading it parses that text before it hands the object over. The
 * helpers at the top hold the shared rules for lists, enumerations and records nested as JSON
 * text. No state is kept between calls. A key has to be spelled alike in the writer and the reader
 * of a record, as nothing else ties the two together.
 */
#include "services/Runtime/Chat/UserStructs/WsChatRecords.h"

namespace Vyn::Chat {

namespace {

using Wire::Json;
using Wire::OrderedJson;
using Wire::Value;

// A text member read through a converter: it must be a text (null reads as "").
template <typename Converter>
auto ReadConverted(const Json& json, const char* key, decltype(Converter::Read("")) fallback) {
    // The fallback serves a missing key only. A key that is present goes through the converter
    // whatever its text, so the two cases can differ: for "affiliation" a missing key gives Owner,
    // while the text "admin" gives Member.
    return Wire::Find(json, key) ? Converter::Read(Wire::Text(json, key)) : fallback;
}

template <typename T>
OrderedJson WriteRecords(const std::vector<T>& records) {
    // Made an array explicitly, because a default OrderedJson is null: an empty vector has to come
    // out as [].
    OrderedJson list = OrderedJson::array();
    for (const T& record : records) list.push_back(record.ToJsonObject());
    return list;
}

// Gives an empty vector when the key holds no list, so a caller that must tell this from an empty
// list has to ask Wire::OptArray itself, as WsSyncPrivateHistoryResult does.
template <typename T>
std::vector<T> ReadRecords(const Json& json, const char* key) {
    std::vector<T> records;
    const Json* list = Wire::OptArray(json, key);
    if (!list) return records;
    records.reserve(list->size());
    for (const Json& item : *list) {
        // One bad element fails the whole list: for [{...}, 5] the record already read is dropped
        // with the throw, and the error names the key.
        if (!item.is_object()) throw ChatWireError(std::string("\"") + key + "\" is not a list of objects");
        records.push_back(T::FromJsonObject(item));
    }
    return records;
}

// The JSON string holding a nested record's text; null or "" reads as none.
template <typename T>
std::optional<T> ReadNested(const Json& object, const char* key, T (*read)(const Json&)) {
    const auto text = Wire::OptText(object, key);
    if (!text || text->empty()) return std::nullopt;
    // The member's text is JSON of its own and is parsed a second time. The text "null" parses to
    // null and has to become none here, since the reader below expects an object.
    const Json inner = Wire::ParseObject(*text, key, true);
    if (inner.is_null()) return std::nullopt;
    return read(inner);
}

}  // namespace

// Error has no wire name and shares the default branch with Invalid. Both become "", which reads
// back as Invalid, so an Error does not survive a round trip.
std::string MsgTypeConverter::Write(MsgType type) {
    switch (type) {
        case MsgType::PeerToPeer: return "chat";
        case MsgType::PeerToGroup: return "groupchat";
        default: return {};
    }
}

// An unknown text does not fail the record: the message is kept, with Invalid as its type.
MsgType MsgTypeConverter::Read(std::string_view text) {
    if (text == "chat") return MsgType::PeerToPeer;
    if (text == "groupchat") return MsgType::PeerToGroup;
    return MsgType::Invalid;
}

std::string AffiliationConverter::Write(AffiliationType type) {
    return type == AffiliationType::Owner ? "owner" : "member";
}

AffiliationType AffiliationConverter::Read(std::string_view text) {
    return text == "owner" ? AffiliationType::Owner : AffiliationType::Member;
}

// The payload's text is wrapped as a JSON string value, not inserted as an object, because Read
// looks for a text under the key and parses it again.
OrderedJson GenericToStringConverterPayload::Write(const std::optional<Payload>& payload) {
    return payload ? OrderedJson(payload->ToJson()) : OrderedJson();
}

std::optional<Payload> GenericToStringConverterPayload::Read(const Json& object, const char* key) {
    return ReadNested<Payload>(object, key, &Payload::FromJsonObject);
}

OrderedJson GenericToStringConverterWsStickyAnnouncement::Write(const std::optional<Content>& content) {
    return content ? OrderedJson(Wire::Dump(content->ToJsonObject())) : OrderedJson();
}

auto GenericToStringConverterWsStickyAnnouncement::Read(const Json& object, const char* key) -> std::optional<Content> {
    return ReadNested<Content>(object, key, &Content::FromJsonObject);
}

// ---- Requests ----

OrderedJson WsChatMessageContent::ToJsonObject() const {
    // The pairs stand in wire order, so moving a line moves a key in the output. Note that
    // ReceiveJid travels as "receiver_jid".
    return {{"chat_type", MsgTypeConverter::Write(ChatType)},
            {"bundle_id", BundleId},
            {"dbid", Dbid},
            {"message_publish_time", MessagePublishTime},
            {"tid", Tid},
            {"sender_jid", SenderJid},
            {"receiver_jid", ReceiveJid},
            {"message_sub_type", MessageSubType},
            {"body", Value(Body)},
            {"refer_message", Value(ReferMessage)},
            {"refer_character_id", ReferCharacterId},
            {"userdata", Userdata},
            {"subject", Subject}};
}

WsChatMessageContent WsChatMessageContent::FromJsonObject(const Json& json) {
    WsChatMessageContent m;
    m.ChatType = ReadConverted<MsgTypeConverter>(json, "chat_type", MsgType::Invalid);
    m.BundleId = Wire::Text(json, "bundle_id");
    m.Dbid = Wire::Int64(json, "dbid");
    m.MessagePublishTime = Wire::Int64(json, "message_publish_time");
    m.Tid = Wire::Int64(json, "tid");
    m.SenderJid = Wire::Text(json, "sender_jid");
    m.ReceiveJid = Wire::Text(json, "receiver_jid");
    m.MessageSubType = Wire::Text(json, "message_sub_type");
    // Body stays raw text. Its payload is not parsed here, so a malformed payload does not fail
    // the reading of the message or of the history page around it.
    m.Body = Wire::OptText(json, "body");
    m.ReferMessage = Wire::OptText(json, "refer_message");
    m.ReferCharacterId = Wire::Text(json, "refer_character_id");
    m.Userdata = Wire::Text(json, "userdata");
    m.Subject = Wire::Text(json, "subject");
    return m;
}

OrderedJson WsPresenceMessage::ToJsonObject() const {
    return {{"muc_jid", MucJid}};
}
WsPresenceMessage WsPresenceMessage::FromJsonObject(const Json& json) {
    return {Wire::Text(json, "muc_jid")};
}

OrderedJson WsGetHistoryMessage::ToJsonObject() const {
    return {{"jid", Jid}, {"timestamp", Timestamp}, {"direction", Direction}, {"count", Count}};
}
WsGetHistoryMessage WsGetHistoryMessage::FromJsonObject(const Json& json) {
    // The braces fill the struct by position, so this list has to follow the order in which the
    // struct declares its members.
    return {Wire::Text(json, "jid"), Wire::Int64(json, "timestamp"), Wire::Text(json, "direction"),
            Wire::Int32(json, "count")};
}

OrderedJson WsGetReplyHistoryMessage::ToJsonObject() const {
    return {{"jid", Jid}, {"tid", Tid}, {"page", Page}, {"count", Count}};
}
WsGetReplyHistoryMessage WsGetReplyHistoryMessage::FromJsonObject(const Json& json) {
    // Jid and Tid are both strings: swapped, they would still compile and silently exchange their
    // values. Tid is text in this request, while a chat message carries its own as a 64-bit
    // number.
    return {Wire::Text(json, "jid"), Wire::Text(json, "tid"), Wire::Int32(json, "page"), Wire::Int32(json, "count")};
}

OrderedJson WsGetPrivateSessionMessage::ToJsonObject() const {
    return {{"session_type", SessionType}};
}
WsGetPrivateSessionMessage WsGetPrivateSessionMessage::FromJsonObject(const Json& json) {
    WsGetPrivateSessionMessage m;
    // The struct is built first so that the member's initial value can be passed as the third
    // argument, which keeps the default text in the struct alone.
    m.SessionType = Wire::Text(json, "session_type", m.SessionType);
    return m;
}

OrderedJson WsSyncPrivateHistoryMessage::ToJsonObject() const {
    return {{"start", Start}, {"count", Count}};
}
WsSyncPrivateHistoryMessage WsSyncPrivateHistoryMessage::FromJsonObject(const Json& json) {
    return {Wire::Int64(json, "start"), Wire::Int32(json, "count")};
}

OrderedJson WsAddBlackListMessage::ToJsonObject() const {
    return {{"black_list", Value(BlackList)}};
}
WsAddBlackListMessage WsAddBlackListMessage::FromJsonObject(const Json& json) {
    return {Wire::TextList(json, "black_list")};
}

OrderedJson WsDeleteBlackListMessage::ToJsonObject() const {
    // The same shape as the add request, but under a key of its own; the two records cannot read
    // each other's JSON.
    return {{"remove_black_list", Value(BlackList)}};
}
WsDeleteBlackListMessage WsDeleteBlackListMessage::FromJsonObject(const Json& json) {
    return {Wire::TextList(json, "remove_black_list")};
}

OrderedJson WsStickyAnnouncementMessage::ToJsonObject() const {
    return {{"muc_jid", MucJid}};
}
WsStickyAnnouncementMessage WsStickyAnnouncementMessage::FromJsonObject(const Json& json) {
    return {Wire::Text(json, "muc_jid")};
}

OrderedJson WsStrangerSwitchMessage::ToJsonObject() const {
    return {{"switch_name", SwitchName}, {"switch_value", Value}};
}
WsStrangerSwitchMessage WsStrangerSwitchMessage::FromJsonObject(const Json& json) {
    WsStrangerSwitchMessage m;
    m.SwitchName = Wire::Text(json, "switch_name", m.SwitchName);
    m.Value = Wire::Bool(json, "switch_value");
    return m;
}

OrderedJson WsSyncPrivateSessionMessage::ToJsonObject() const {
    return {{"sync_private_session", Value(SessionList)}};
}
WsSyncPrivateSessionMessage WsSyncPrivateSessionMessage::FromJsonObject(const Json& json) {
    return {Wire::TextList(json, "sync_private_session")};
}

OrderedJson WsDeletePrivateSessionMessage::ToJsonObject() const {
    return {{"delete_private_session", Value(SessionList)}};
}
WsDeletePrivateSessionMessage WsDeletePrivateSessionMessage::FromJsonObject(const Json& json) {
    return {Wire::TextList(json, "delete_private_session")};
}

// ---- Results ----

OrderedJson WsPresenceMessageResult::ToJsonObject() const {
    return {{"muc_jid", MucJid}, {"affiliation", AffiliationConverter::Write(Affiliation)}};
}
WsPresenceMessageResult WsPresenceMessageResult::FromJsonObject(const Json& json) {
    return {Wire::Text(json, "muc_jid"),
            ReadConverted<AffiliationConverter>(json, "affiliation", AffiliationType::Owner)};
}

OrderedJson WsGetHistoryMessageResult::ToJsonObject() const {
    return {{"jid", Jid}, {"chat_record", WriteRecords(Messages)}};
}
WsGetHistoryMessageResult WsGetHistoryMessageResult::FromJsonObject(const Json& json) {
    // A reply without a "chat_record" list gives an empty page and no error.
    return {Wire::Text(json, "jid"), ReadRecords<WsChatMessageContent>(json, "chat_record")};
}

OrderedJson WsNotifyResult::ToJsonObject() const {
    return {{"from", From}, {"body", GenericToStringConverterPayload::Write(Content)}};
}
WsNotifyResult WsNotifyResult::FromJsonObject(const Json& json) {
    return {Wire::Text(json, "from"), GenericToStringConverterPayload::Read(json, "body")};
}

OrderedJson WsGetPrivateSessionResult::ToJsonObject() const {
    return {{"private_session_list", Value(SessionList)}};
}
WsGetPrivateSessionResult WsGetPrivateSessionResult::FromJsonObject(const Json& json) {
    return {Wire::TextList(json, "private_session_list")};
}

OrderedJson WsSyncPrivateHistoryResult::ToJsonObject() const {
    // An empty list that was present is written as [], one that was absent as null, so reading a
    // reply and writing it back keeps the difference.
    return {{"chat_record", MessagesPresent ? WriteRecords(Messages) : OrderedJson()}, {"finished", Finished}};
}
WsSyncPrivateHistoryResult WsSyncPrivateHistoryResult::FromJsonObject(const Json& json) {
    // ReadRecords returns the same empty vector for no list and for [], so the list is looked up
    // once more for the flag: [] sets it to true, a missing key to false.
    return {ReadRecords<WsChatMessageContent>(json, "chat_record"), Wire::OptArray(json, "chat_record") != nullptr,
            Wire::Bool(json, "finished")};
}

OrderedJson WsStickyAnnouncementResult::WsStickyAnnouncementResultContent::ToJsonObject() const {
    // Dbid is a text in this record but a 64-bit number in WsChatMessageContent, so the two cannot
    // share a reader.
    return {{"dbid", Dbid}, {"message_speaker", MessageSpeaker}, {"timestamp", Timestamp}, {"body", Value(Body)}};
}
auto WsStickyAnnouncementResult::WsStickyAnnouncementResultContent::FromJsonObject(const Json& json)
    -> WsStickyAnnouncementResultContent {
    return {Wire::Text(json, "dbid"), Wire::Text(json, "message_speaker"), Wire::Int64(json, "timestamp"),
            Wire::OptText(json, "body")};
}

OrderedJson WsStickyAnnouncementResult::ToJsonObject() const {
    return {{"muc_jid", RoomId},
            {"exist", Exist},
            {"body_content", GenericToStringConverterWsStickyAnnouncement::Write(Content)},
            {"bodytype", Type}};
}
WsStickyAnnouncementResult WsStickyAnnouncementResult::FromJsonObject(const Json& json) {
    // An announcement is text within text: the envelope's "result" holds this record,
    // "body_content" holds the content record, and its "body" holds the payload. This reader opens
    // "body_content" and leaves "body" as text for the caller to parse.
    return {Wire::Text(json, "muc_jid"), Wire::Bool(json, "exist"),
            GenericToStringConverterWsStickyAnnouncement::Read(json, "body_content"), Wire::Text(json, "bodytype")};
}

OrderedJson WsStrangerSwitchResult::ToJsonObject() const {
    // The key is the same text as the default SwitchName of WsStrangerSwitchMessage, so the switch
    // goes by one name in the request and in the reply.
    return {{"receive_stranger_chat_message", StrangerSwitch}};
}
WsStrangerSwitchResult WsStrangerSwitchResult::FromJsonObject(const Json& json) {
    return {Wire::Bool(json, "receive_stranger_chat_message")};
}

OrderedJson WsChatLoginResult::ToJsonObject() const {
    return {{"jid", Jid}};
}
WsChatLoginResult WsChatLoginResult::FromJsonObject(const Json& json) {
    return {Wire::Text(json, "jid")};
}

}  // namespace Vyn::Chat
