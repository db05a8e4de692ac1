// Vyn::Chat::ChatMessageDataBaseModel: one row of a character's private chat history as the chat
// stores it. A plain record; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace Vyn::Chat {

struct ChatMessageDataBaseModel {
    std::string Dbid;
    std::string Tid;
    // Ticks of 100 ns since 0001-01-01 00:00:00 UTC.
    std::int64_t TimeStamp = 0;
    std::string From;
    std::string To;
    std::string MessageSubType;
    // The payload's JSON text, and the referred message's.
    std::string Body;
    std::string ReferMessage;
    // The message type's name ("PeerToPeer").
    std::string MessageType;
};

}  // namespace Vyn::Chat
