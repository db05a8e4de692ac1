// The inner records of the chat envelope: the requests the client sends in "content" and the
// records it reads from "result", with the enumerations and converters that give them their wire
// form. Keys and their order are the protocol's. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/EnumNames.h"
#include "services/Runtime/Chat/UserStructs/ChatWireJson.h"
#include "services/Runtime/Chat/UserStructs/Payload.h"
#include "services/Runtime/Chat/UserStructs/WsChatMessage.h"

namespace Vyn::Chat {

enum class MsgType : std::int32_t { Invalid = 0, PeerToPeer = 1, PeerToGroup = 2, Error = 3 };
HOST_ENUM_NAMES(MsgType, Invalid, PeerToPeer, PeerToGroup, Error);

enum class AffiliationType : std::int32_t { Owner = 0, Member = 1 };
HOST_ENUM_NAMES(AffiliationType, Owner, Member);

// "chat" and "groupchat", exact; anything else reads as Invalid and writes as "".
struct MsgTypeConverter {
    static std::string Write(MsgType type);
    static MsgType Read(std::string_view text);
};

// "owner" and "member"; any other text reads as Member.
struct AffiliationConverter {
    static std::string Write(AffiliationType type);
    static AffiliationType Read(std::string_view text);
};

struct WsChatMessageTypeConverter {
    static std::string Write(WsChatMessageType type) { return WsChatMessageBase::GetMessageNameWithType(type); }
    static WsChatMessageType Read(std::string_view text) { return WsChatMessageBase::GetMessageTypeWithName(text); }
};

// Nested records carried as a JSON string holding their JSON text: none writes null; null or the
// empty text reads as none.
struct GenericToStringConverterPayload {
    static Wire::OrderedJson Write(const std::optional<Payload>& payload);
    static std::optional<Payload> Read(const Wire::Json& object, const char* key);
};

// ---- Requests ("content") ----

// A chat message: sent by the client and delivered to it.
struct WsChatMessageContent {
    MsgType ChatType = MsgType::Invalid;
    std::string BundleId;
    std::int64_t Dbid = 0;
    // Unix milliseconds.
    std::int64_t MessagePublishTime = 0;
    std::int64_t Tid = 0;
    std::string SenderJid;
    std::string ReceiveJid;
    std::string MessageSubType;
    // The payload's JSON text (none when the server sent null).
    std::optional<std::string> Body;
    std::optional<std::string> ReferMessage;
    std::string ReferCharacterId;
    std::string Userdata;
    std::string Subject;

    Wire::OrderedJson ToJsonObject() const;
    static WsChatMessageContent FromJsonObject(const Wire::Json& json);
};

// Enters or leaves a room.
struct WsPresenceMessage {
    std::string MucJid;
    Wire::OrderedJson ToJsonObject() const;
    static WsPresenceMessage FromJsonObject(const Wire::Json& json);
};

struct WsGetHistoryMessage {
    std::string Jid;
    std::int64_t Timestamp = 0;
    // "before" or "after".
    std::string Direction;
    std::int32_t Count = 0;
    Wire::OrderedJson ToJsonObject() const;
    static WsGetHistoryMessage FromJsonObject(const Wire::Json& json);
};

struct WsGetReplyHistoryMessage {
    std::string Jid;
    std::string Tid;
    std::int32_t Page = 0;
    std::int32_t Count = 0;
    Wire::OrderedJson ToJsonObject() const;
    static WsGetReplyHistoryMessage FromJsonObject(const Wire::Json& json);
};

struct WsGetPrivateSessionMessage {
    std::string SessionType = "private_chat";
    Wire::OrderedJson ToJsonObject() const;
    static WsGetPrivateSessionMessage FromJsonObject(const Wire::Json& json);
};

struct WsSyncPrivateHistoryMessage {
    // The newest stored message id: 64 bits, as the server's ids are.
    std::int64_t Start = 0;
    std::int32_t Count = 0;
    Wire::OrderedJson ToJsonObject() const;
    static WsSyncPrivateHistoryMessage FromJsonObject(const Wire::Json& json);
};

// Also the get-black-list reply's record.
struct WsAddBlackListMessage {
    std::vector<std::string> BlackList;
    Wire::OrderedJson ToJsonObject() const;
    static WsAddBlackListMessage FromJsonObject(const Wire::Json& json);
};

struct WsDeleteBlackListMessage {
    std::vector<std::string> BlackList;
    Wire::OrderedJson ToJsonObject() const;
    static WsDeleteBlackListMessage FromJsonObject(const Wire::Json& json);
};

struct WsStickyAnnouncementMessage {
    std::string MucJid;
    Wire::OrderedJson ToJsonObject() const;
    static WsStickyAnnouncementMessage FromJsonObject(const Wire::Json& json);
};

struct WsStrangerSwitchMessage {
    std::string SwitchName = "receive_stranger_chat_message";
    bool Value = false;
    Wire::OrderedJson ToJsonObject() const;
    static WsStrangerSwitchMessage FromJsonObject(const Wire::Json& json);
};

struct WsSyncPrivateSessionMessage {
    std::vector<std::string> SessionList;
    Wire::OrderedJson ToJsonObject() const;
    static WsSyncPrivateSessionMessage FromJsonObject(const Wire::Json& json);
};

struct WsDeletePrivateSessionMessage {
    std::vector<std::string> SessionList;
    Wire::OrderedJson ToJsonObject() const;
    static WsDeletePrivateSessionMessage FromJsonObject(const Wire::Json& json);
};

// ---- Results ("result") ----

struct WsPresenceMessageResult {
    std::string MucJid;
    AffiliationType Affiliation = AffiliationType::Owner;
    Wire::OrderedJson ToJsonObject() const;
    static WsPresenceMessageResult FromJsonObject(const Wire::Json& json);
};

// History and reply-history pages.
struct WsGetHistoryMessageResult {
    std::string Jid;
    std::vector<WsChatMessageContent> Messages;
    Wire::OrderedJson ToJsonObject() const;
    static WsGetHistoryMessageResult FromJsonObject(const Wire::Json& json);
};

struct WsNotifyResult {
    std::string From;
    std::optional<Payload> Content;
    Wire::OrderedJson ToJsonObject() const;
    static WsNotifyResult FromJsonObject(const Wire::Json& json);
};

struct WsGetPrivateSessionResult {
    std::vector<std::string> SessionList;
    Wire::OrderedJson ToJsonObject() const;
    static WsGetPrivateSessionResult FromJsonObject(const Wire::Json& json);
};

struct WsSyncPrivateHistoryResult {
    std::vector<WsChatMessageContent> Messages;
    // False when the reply had no "chat_record" list (it is written as null then).
    bool MessagesPresent = true;
    bool Finished = false;
    Wire::OrderedJson ToJsonObject() const;
    static WsSyncPrivateHistoryResult FromJsonObject(const Wire::Json& json);
};

struct WsStickyAnnouncementResult {
    struct WsStickyAnnouncementResultContent {
        std::string Dbid;
        std::string MessageSpeaker;
        std::int64_t Timestamp = 0;
        // The payload's JSON text.
        std::optional<std::string> Body;
        Wire::OrderedJson ToJsonObject() const;
        static WsStickyAnnouncementResultContent FromJsonObject(const Wire::Json& json);
    };

    std::string RoomId;
    bool Exist = false;
    std::optional<WsStickyAnnouncementResultContent> Content;
    std::string Type;
    Wire::OrderedJson ToJsonObject() const;
    static WsStickyAnnouncementResult FromJsonObject(const Wire::Json& json);
};

// The announcement body carried as a JSON string, as GenericToStringConverterPayload does.
struct GenericToStringConverterWsStickyAnnouncement {
    using Content = WsStickyAnnouncementResult::WsStickyAnnouncementResultContent;
    static Wire::OrderedJson Write(const std::optional<Content>& content);
    static std::optional<Content> Read(const Wire::Json& object, const char* key);
};

struct WsStrangerSwitchResult {
    bool StrangerSwitch = false;
    Wire::OrderedJson ToJsonObject() const;
    static WsStrangerSwitchResult FromJsonObject(const Wire::Json& json);
};

struct WsChatLoginResult {
    std::string Jid;
    Wire::OrderedJson ToJsonObject() const;
    static WsChatLoginResult FromJsonObject(const Wire::Json& json);
};

}  // namespace Vyn::Chat
