/*
 * Runs one chat WebSocket at a time and turns its events into login results and messages for a
 * listener. Login stores the credentials and calls Connect, which either answers at once from an
 * open socket or has CreateWebSocket build a new one on the main thread. Socket events and offline
 * sends go through Tell, which queues the result for the main thread, while text frames reach the
 * listener directly. ReleaseWebSocket is the shared way to drop a socket, so replacement, closing,
 * errors, Disconnect and destruction detach the handlers in the same way.
 */
#include "services/Runtime/Chat/EditorWebSocket.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Lifetime.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "platform/android/VynChat.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn::Chat {

namespace {

using WebSocket::VynWebSocket;

Host::EngineLocal<EditorWebSocket> g_transport;

// Chat lines show no message text.
void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(Network::Http::RedactChatText(line));
}

void LogError(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(Network::Http::RedactChatText(line));
}

}  // namespace

EditorWebSocket* EditorWebSocket::Instance() {
    return g_transport.Get();
}

EditorWebSocket::EditorWebSocket(Host::EngineContext& /*engine*/) {}

// The lifetime ends first, so steps already queued with Host::Bind do nothing, and
// ReleaseWebSocket sees Ended() and queues no further work.
EditorWebSocket::~EditorWebSocket() {
    _lifetime.End();
    ReleaseWebSocket();
}

// The client id is copied here and is empty when there is no current app, so a later change of app
// needs another Init.
void EditorWebSocket::Init(std::weak_ptr<IChatCoreListener> listener) {
    const auto app = SDKAppInfo::Current();
    _clientID = app ? app->ClientId() : std::string();
    _listener = std::move(listener);
}

void EditorWebSocket::Login(const std::string& /*clientID*/, const std::string& characterId,
                            const std::string& password, const std::string& serverUrl, int serverPort,
                            int loginTimeout) {
    // Compared before _characterId is overwritten. _characterSet keeps a first login with an empty
    // id from matching the initially empty member and passing as the same user.
    const bool sameUser = _characterSet && _characterId == characterId;
    _characterId = characterId;
    _characterSet = true;
    _password = password;
    _serverUrl = serverUrl;
    _serverPort = serverPort;
    _loginTimeout = loginTimeout;
    Log(Host::Format(
        "VynWebSocketCore Login clientID={0} characterId={1} serverUrl={2} serverPort={3} loginTimeout={4}", _clientID,
        _characterId, _serverUrl, _serverPort, _loginTimeout));
    Connect(ReconnectType::Login, false, sameUser);
}

// Type and listener are copied now, not when the step runs. If Connect sets a new _loginType while
// a result is queued, that result still carries the type it was raised under.
void EditorWebSocket::Tell(bool success, bool autoReconnect) {
    const ReconnectType type = _loginType;
    std::weak_ptr<IChatCoreListener> weak = _listener;
    VynThreadMgr::RunInMainThread(Host::Bind(this, [weak, success, autoReconnect, type] {
        const std::shared_ptr<IChatCoreListener> listener = weak.lock();
        if (!listener) return;
        if (success)
            listener->OnLoginSuccess(autoReconnect, type);
        else
            listener->OnLoginFail(autoReconnect, type);
    }));
}

void EditorWebSocket::Connect(ReconnectType type, bool autoReconnect, bool isSameUserConnect) {
    Log("VynWebSocketCore Connect.");
    _loginType = type;
    // An open socket is reused only for a reconnect or the same user. A login as another character
    // falls through and replaces the socket, since the character id is part of its URL.
    if (IsOnline() && (autoReconnect || isSameUserConnect)) {
        Tell(true, autoReconnect);
        return;
    }
    // The step captures only the flag and reads the stored login when it runs, so after two quick
    // Login calls from another thread both steps use the later values.
    auto create = Host::Bind(this, [autoReconnect] {
        EditorWebSocket* transport = Instance();
        if (!transport) return;
        try {
            transport->CreateWebSocket();
        } catch (...) {
            LogError("VynWebSocketCore Connect Error:" + Host::CaughtException::Current().message);
            transport->Tell(false, autoReconnect);
        }
    });
    if (Host::Threads::IsMainThread())
        create();
    else
        VynThreadMgr::RunInMainThread(create);
}

void EditorWebSocket::CreateWebSocket() {
    Log("CreateWebSocket");
    // The old socket goes before the URL is checked, so if the check throws, no socket is left and
    // IsOnline is false when Connect reports the failure.
    ReleaseWebSocket();
    const auto slots = Utils::GlobalUtil::Slots();
    const std::string bundleId = slots ? slots->sBundleId.Get() : std::string();
    const std::string url =
        Platform::Android::VynChat::EndpointUrl(_serverUrl, _serverPort, bundleId, _clientID, _characterId);
    if (url.empty()) throw std::invalid_argument("the chat proxy's host or port is not usable: " + _serverUrl);
    Log("VynWebSocketCore url:" + url);
    auto socket = std::make_shared<VynWebSocket>(url);
    // All four handlers are attached before ConnectAsync, so no event of the new socket can come
    // too early to be heard.
    socket->OnOpen.Add(this, [this](WebSocket::IWebSocket&, const WebSocket::OpenEventArgs&) {
        // The proxy took the bearer token with the upgrade: the open is the login.
        Log("VynWebSocketCore onOpen.");
        Tell(true, false);
    });
    socket->OnMessage.Add(this, [this](WebSocket::IWebSocket&, const WebSocket::MessageEventArgs& message) {
        // Binary frames are logged and dropped; the connection stays up.
        if (message.IsBinary()) {
            LogError("VynWebSocketCore OnMessageReceived IsBinary.");
            return;
        }
        Log(Host::Format("VynWebSocketCore OnMessageReceived isText: {0}, message={1}", message.IsText(),
                         message.Data()));
        if (const auto listener = _listener.lock()) listener->onMessageReceived(message.Data());
    });
    socket->OnClose.Add(this, [this](WebSocket::IWebSocket&, const WebSocket::CloseEventArgs& close) {
        Log(Host::Format("VynWebSocketCore OnClosed code:{0}, message:{1}", close.Code, close.Reason));
        // Released before Tell, so the listener finds the transport offline when it hears of the
        // failure. As the handlers are removed too, an error followed by a close of the same
        // socket is reported once.
        ReleaseWebSocket();
        Tell(false, true);
    });
    socket->OnError.Add(this, [this](WebSocket::IWebSocket&, const WebSocket::ErrorEventArgs& error) {
        Log("VynWebSocketCore onError :" + error.Message);
        ReleaseWebSocket();
        Tell(false, true);
    });
    _webSocket = socket;
    Log("VynWebSocketCore connecting.");
    socket->ConnectAsync(_password);
}

void EditorWebSocket::ReleaseWebSocket() {
    Log("ReleaseWebSocket");
    // The member is emptied first, so a nested call finds null and returns. The local pointer
    // keeps the socket alive through the rest of this function.
    std::shared_ptr<VynWebSocket> socket = std::exchange(_webSocket, nullptr);
    if (!socket) return;
    Log("ReleaseWebSocket...if");
    try {
        // The old socket's later events reach nobody.
        socket->OnOpen.RemoveAll(this);
        socket->OnMessage.RemoveAll(this);
        socket->OnClose.RemoveAll(this);
        socket->OnError.RemoveAll(this);
        socket->CloseAsync();
    } catch (const std::exception& e) {
        Log(Host::Format("VynWebSocketCore close websocket exception:{0}", std::string(e.what())));
    }
    // It may be raising the event that released it: it goes at the next pump, not here.
    if (Host::Threads::IsMainThread() && !_lifetime.Ended()) VynThreadMgr::RunInMainThread([socket] {});
}

// A message sent while offline is not kept for later: the caller's text is dropped and a failed
// login is reported. The online test comes first, so even an empty text reports that failure. An
// exception from SendAsync is only logged.
void EditorWebSocket::SendMessage(const std::string& text) {
    const bool online = IsOnline();
    // The envelopes carry no password; the log shows them without their message texts.
    Log(Host::Format("VynWebSocketCore isOnline:{0} sendMsgStr:{1}", online, text));
    if (!online) {
        Tell(false, true);
        return;
    }
    if (text.empty()) return;
    try {
        _webSocket->SendAsync(text);
    } catch (const std::exception& e) {
        Log(Host::Format("VynWebSocketCore sendMsgStr exception :{0}", std::string(e.what())));
    }
}

// A socket that is still connecting or already closing counts as offline.
bool EditorWebSocket::IsOnline() const {
    return _webSocket && _webSocket->ReadyState() == WebSocket::WebSocketState::Open;
}

// The listener gets no failure from this, because the close handler is removed before CloseAsync.
// The stored login stays, so a later Connect can use it again.
void EditorWebSocket::Disconnect() {
    ReleaseWebSocket();
}

}  // namespace Vyn::Chat
