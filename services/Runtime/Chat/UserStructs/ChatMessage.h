// The app-facing chat records: a chat message (a value, copied), an entry of the session list, a
// room's topped announcement and a time-stamp holder; and the conversion of a received message
// record into a chat message. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/base/DateTime.h"
#include "services/Runtime/Chat/UserStructs/ChatWireJson.h"
#include "services/Runtime/Chat/UserStructs/Payload.h"
#include "services/Runtime/Chat/UserStructs/WsChatRecords.h"
#include "services/Runtime/Core/DataBase/ChatMessageDataBaseModel.h"

namespace Vyn::Chat {

struct ChatMessage {
    // The msg_id of a message this client sent; "" for received ones.
    std::optional<std::string> id;
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::optional<std::string> dbid;
    std::optional<std::string> tid;
    std::optional<Payload> payload;
    std::optional<Payload> referPayload;
    MsgType messageType = MsgType::Invalid;
    // Ticks of 100 ns since 0001-01-01 00:00:00 UTC.
    std::int64_t timeStamp = 0;
    std::optional<std::string> historyId;
    std::optional<std::string> messageSubType;

    // Whether `from` is the chat service's system sender (the setting "chatSystemSenderJid").
    bool isSystem() const;

    // A received record: a room message comes from the room to `userId` (the login chat id).
    // Anything that fails (a body that is null or no payload) gives the empty message.
    static ChatMessage CreateChatMessage(const WsChatMessageContent& content, const std::string& userId);
    // A stored history row, always a private message; a null or unreadable body gives the empty
    // message.
    static ChatMessage CreateChatMessage(const ChatMessageDataBaseModel& row);

    std::string ToString() const;

    // The session-list form: every field, "isSystem" written and ignored when read.
    Wire::OrderedJson ToJsonObject() const;
    static ChatMessage FromJsonObject(const Wire::Json& json);
};

struct SessionInfo {
    ChatMessage latestMessage;
    bool hasLatestMessage = false;
    std::optional<std::string> meta;

    static SessionInfo CreateSessionInfo(ChatMessage latestMessage, std::optional<std::string> meta);
    static SessionInfo CreateSessionInfo(std::optional<std::string> meta);

    Wire::OrderedJson ToJsonObject() const;
    static SessionInfo FromJsonObject(const Wire::Json& json);
};

// A room's topped announcement, as the handler receives it.
struct StickyAnnounceMsg {
    // The room.
    std::string From;
    // The receiving chat id.
    std::string To;
    std::optional<Payload> AnnounceInfo;

    std::string ToString() const;
};

// A date and time for apps; the client does not use it.
class TimeStampWrapper {
public:
    explicit TimeStampWrapper(Host::DateTime time) : time_(time) {}
    Host::DateTime TimeStamp() const { return time_; }
    std::string ToString() const { return time_.ToString(); }

private:
    Host::DateTime time_;
};

}  // namespace Vyn::Chat
