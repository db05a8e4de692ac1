// Vyn::Chat::ChatClient: the app's chat client, as far as connecting goes: making it, logging the
// chosen character in to the chat proxy (its password is the character's token), connecting
// again, disconnecting, quitting and whether it is online. Operations first ask whether the server
// opened chat; the refusals of a login reach the app's OnLogin with their reason. Main thread.
#pragma once

#include <memory>
#include <string>

#include "services/Runtime/Chat/IChatClientHandler.h"

namespace Vyn::Chat {

class ChatClient {
public:
    static constexpr const char* kChatClosed = "sdk chat service isn't opened";

    // `enableChatInternalLog` and `longterm` have no effect; `heartbeat` is in seconds.
    ChatClient(std::shared_ptr<IChatClientHandler> handler, std::string savePath, bool enableChatInternalLog,
               bool autoReconnect, int heartbeat, int longterm);

    // Refuses without chat, a chat endpoint with a host and a decimal port, the game id, the
    // character id or the character's token, in that order; otherwise logs in.
    void Login(int loginTime);
    void ReConnect();
    void Disconnect();
    bool IsOnline() const;
    void SetSessionCacheEnable(bool enable);
    // Disconnects and stops the reconnection, the heartbeat and the network check.
    void QuitChat();
    // Entry points the app may call; they do nothing.
    void Update() {}
    void OnApplicationPause(bool /*hasFocus*/) {}

private:
    static bool ChatOpened();
};

}  // namespace Vyn::Chat
