// Vyn::Chat::ChatSession: one element of the chat client's session query (which this transport
// answers with a failure). Any thread.
#pragma once

#include <string>
#include <utility>

namespace Vyn::Chat {

struct ChatSession {
    explicit ChatSession(std::string jid) : Jid(std::move(jid)) {}
    std::string Jid;
};

}  // namespace Vyn::Chat
