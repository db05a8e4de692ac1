// Vyn::Chat::EditorWebSocket: the chat transport where the Android chat library is absent: it opens
// the chat proxy's WebSocket itself ("wss" only, certificates checked, the URL's values
// percent-encoded, a host taken only when it is a plain name or address), sends the chat password
// as a bearer token (never logged), sends each envelope as one text frame and hands each text frame
// to its listener. The socket's open is reported as a login success of the last connect step's
// type; a close, an error or a send while not open releases the socket and reports a failed login
// of that type. One per running host; main thread, except that Login and
// Connect only store and queue.
#pragma once

#include <memory>
#include <string>

#include "host/base/Lifetime.h"
#include "services/Runtime/Chat/Core/ConnectionMgr.h"
#include "services/Runtime/Chat/UserStructs/WsChatMessage.h"
#include "services/Runtime/WebSocket/VynWebSocket.h"

namespace Vyn::Chat {

class EditorWebSocket {
public:
    using ReconnectType = ConnectionMgr::ReconnectType;

    // What the transport reports; the chat engine's core listener is the one it expects.
    class IChatCoreListener {
    public:
        virtual ~IChatCoreListener() = default;
        virtual void OnLoginSuccess(bool autoReconnect, ReconnectType type) = 0;
        virtual void OnLoginFail(bool autoReconnect, ReconnectType type) = 0;
        // One inbound JSON envelope.
        virtual void onMessageReceived(const std::string& message) = 0;
    };

    // The running host's transport, made on first use; null without a host.
    static EditorWebSocket* Instance();
    explicit EditorWebSocket(Host::EngineContext& engine);
    ~EditorWebSocket();
    EditorWebSocket(const EditorWebSocket&) = delete;
    EditorWebSocket& operator=(const EditorWebSocket&) = delete;

    // Takes the app's client id and keeps the listener (held weakly: one gone hears nothing).
    void Init(std::weak_ptr<IChatCoreListener> listener);
    // Stores the login (the client id from Init stays) and connects with Login.
    void Login(const std::string& clientID, const std::string& characterId, const std::string& password,
               const std::string& serverUrl, int serverPort, int loginTimeout);
    // With an open socket and `autoReconnect` or `isSameUserConnect`: success at once; otherwise a
    // new socket (a failure to make one is reported as a failed login of `type`).
    void Connect(ReconnectType type, bool autoReconnect, bool isSameUserConnect);
    void SendMessage(const std::string& text);
    template <typename T>
    void SendMessage(const WsChatMessage<T>& message) {
        SendMessage(message.ToJson());
    }
    bool IsOnline() const;
    void Disconnect();
    const std::string& GetUserId() const { return _characterId; }

    // The guard of this transport: a step bound to it (Host::Bind) does nothing once it has gone.
    Host::WeakGuard Lifeline() const { return _lifetime.Guard(); }

private:
    void CreateWebSocket();
    void ReleaseWebSocket();
    void Tell(bool success, bool autoReconnect);

    std::string _clientID;
    std::string _characterId;
    bool _characterSet = false;
    std::string _password;
    std::string _serverUrl;
    int _serverPort = 0;
    int _loginTimeout = 0;
    std::weak_ptr<IChatCoreListener> _listener;
    ReconnectType _loginType = ReconnectType::None;
    std::shared_ptr<WebSocket::VynWebSocket> _webSocket;
    Host::Lifetime _lifetime;
};

}  // namespace Vyn::Chat
