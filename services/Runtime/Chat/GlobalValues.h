// Vyn::Chat::GlobalValues: the two handler slots of chat. chatClientHandler is what every chat
// Part calls, always the client's own InternalChatHandler; externalChatHandler is the app's, set
// by each chat-client initialisation of the running host (none before one). Main thread.
#pragma once

#include <memory>

#include "services/Runtime/Chat/IChatClientHandler.h"

namespace Vyn::Chat {

class GlobalValues {
public:
    static IChatClientHandler& chatClientHandler();
    // Shared with the app, which made it; null without one or without a host.
    static std::shared_ptr<IChatClientHandler> externalChatHandler();
    static void SetExternalChatHandler(std::shared_ptr<IChatClientHandler> handler);
};

}  // namespace Vyn::Chat
