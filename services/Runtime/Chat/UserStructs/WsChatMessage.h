// Vyn::Chat::WsChatMessage: the one envelope of every stanza between the chat client and the chat
// proxy, its message types with their names on the wire, and the dispatcher's first look at a
// stanza. The inner record travels as its own JSON text inside the string "content" (requests) or
// "result" (replies and pushes). Any thread.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "host/base/EnumNames.h"
#include "services/Runtime/Chat/UserStructs/ChatWireJson.h"

namespace Vyn::Chat {

enum class WsChatMessageType : std::int32_t {
    UnKnown = -1,
    Presence = 0,
    UnPresence = 1,
    GetHistory = 2,
    Chat = 3,
    ChatAck = 4,
    GetReply = 5,
    Ping = 6,
    Notify = 7,
    PrivateSession = 8,
    GetBlackList = 9,
    AddBlackList = 10,
    DeleteBlackList = 11,
    StickyAnnouncement = 12,
    StickyAnnouncementChanged = 13,
    GetStrangerSwitch = 14,
    SetStrangerSwitch = 15,
    SyncPrivateSession = 16,
    DeletePrivateSession = 17,
    SyncPrivateHistory = 18,
    NotifyDeleteLocalPrivateChat = 19,
    NotifyDeleteLocalPrivateChatAck = 20,
    Login = 21,
};
HOST_ENUM_NAMES(WsChatMessageType, UnKnown, Presence, UnPresence, GetHistory, Chat, ChatAck, GetReply, Ping, Notify,
                PrivateSession, GetBlackList, AddBlackList, DeleteBlackList, StickyAnnouncement,
                StickyAnnouncementChanged, GetStrangerSwitch, SetStrangerSwitch, SyncPrivateSession,
                DeletePrivateSession, SyncPrivateHistory, NotifyDeleteLocalPrivateChat, NotifyDeleteLocalPrivateChatAck,
                Login);

// An inner record: written to and read from its own JSON object.
template <typename T>
concept WsChatRecord = requires(const T& record, const Wire::Json& json) {
    { record.ToJsonObject() } -> std::same_as<Wire::OrderedJson>;
    { T::FromJsonObject(json) } -> std::same_as<T>;
};

// The envelope's members that do not depend on the inner record, and the type table.
class WsChatMessageBase {
public:
    // The app's game id ("" before the app gave one).
    WsChatMessageBase();

    std::string GameId;
    WsChatMessageType Type = WsChatMessageType::Presence;
    std::optional<std::string> MessageId;
    bool Success = false;
    std::int32_t ErrorCode = 0;
    std::optional<std::string> ErrorMsg;

    // The wire name; "unknown" for -1 and any value outside the table.
    static std::string GetMessageNameWithType(WsChatMessageType type);
    // The type of a name in any letter case; UnKnown when the table has none.
    static WsChatMessageType GetMessageTypeWithName(std::string_view name);
    // The type and msg_id of a stanza without reading its record: (UnKnown, "") for text that is
    // no JSON object or has neither; a msg_id that is no text in its JSON text form. Never throws;
    // an unexpected failure is logged.
    static std::pair<WsChatMessageType, std::string> GetMessageTypeWithJson(std::string_view text);

protected:
    std::string Compose(Wire::OrderedJson content, Wire::OrderedJson result) const;
    // The stanza's object, or null for the JSON literal null; throws ChatWireError otherwise.
    static Wire::Json ParseEnvelope(std::string_view text);
    // Reads the members above; `nullAsEmpty` makes null texts read as "".
    void ReadHead(const Wire::Json& json, bool nullAsEmpty);
};

// T is std::string (a plain text) or an inner record.
template <typename T>
requires std::same_as<T, std::string> || WsChatRecord<T>
class WsChatMessage : public WsChatMessageBase {
public:
    std::optional<T> Content;
    std::optional<T> Result;

    // The envelope as compact JSON, every key written.
    std::string ToJson() const { return Compose(WriteInner(Content), WriteInner(Result)); }

    // None for the JSON literal null; throws ChatWireError for text that is not JSON, not an
    // envelope, or whose inner text is not the record's JSON.
    static std::optional<WsChatMessage> FromJson(std::string_view text) {
        const Wire::Json json = ParseEnvelope(text);
        if (json.is_null()) return std::nullopt;
        WsChatMessage message;
        message.ReadHead(json, kText);
        message.Content = ReadInner(json, "content");
        message.Result = ReadInner(json, "result");
        return message;
    }

private:
    static constexpr bool kText = std::is_same_v<T, std::string>;

    static Wire::OrderedJson WriteInner(const std::optional<T>& inner) {
        if (!inner) return Wire::OrderedJson();
        if constexpr (kText)
            return Wire::OrderedJson(*inner);
        else
            return Wire::OrderedJson(Wire::Dump(inner->ToJsonObject()));
    }

    static std::optional<T> ReadInner(const Wire::Json& json, const char* key) {
        std::optional<std::string> text = Wire::OptText(json, key);
        if constexpr (kText) {
            if (!text && Wire::Find(json, key)) return std::string();
            return text;
        } else {
            if (!text || text->empty()) return std::nullopt;
            const Wire::Json inner = Wire::ParseObject(*text, key, true);
            if (inner.is_null()) return std::nullopt;
            return T::FromJsonObject(inner);
        }
    }
};

}  // namespace Vyn::Chat
