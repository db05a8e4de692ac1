// Vyn::Chat::ChatMessageDataBaseModel: one row of a character's private chat history as the chat
// stores it; every text may be null. A plain record; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Vyn::Chat {

struct ChatMessageDataBaseModel {
    // The primary key: the server's message id as decimal text.
    std::optional<std::string> Dbid;
    std::optional<std::string> Tid;
    // Ticks of 100 ns since 0001-01-01 00:00:00 UTC.
    std::int64_t TimeStamp = 0;
    std::optional<std::string> From;
    std::optional<std::string> To;
    std::optional<std::string> MessageSubType;
    // The payload's JSON text, and the referred message's.
    std::optional<std::string> Body;
    std::optional<std::string> ReferMessage;
    // The message type's name ("PeerToPeer").
    std::optional<std::string> MessageType;

    bool operator==(const ChatMessageDataBaseModel&) const = default;
};

}  // namespace Vyn::Chat
