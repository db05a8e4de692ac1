/*
 * Takes a character from stored settings to a logged-in chat, and starts the work that follows.
 * Login saves the settings and Connect queues DoConnect, which picks the transport. The outcome
 * comes back through the core listener, a login stanza or, when already online, straight from
 * DoConnect, and ends in OnLoginSuccess or OnLoginFail. Both tell the connection monitor first and
 * then queue the report to the app's handler. Work put off to the main thread is bound to the
 * engine's guard and finds the engine again when it runs. The reply table is shared by requests
 * and logins, so a login settles old entries before new requests are added.
 */
#include "services/Runtime/Chat/WsChatManager.h"

#include <exception>
#include <memory>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Lifetime.h"
#include "host/base/Text.h"
#include "host/device/PlatformKind.h"
#include "host/loop/Application.h"
#include "host/loop/EngineLocal.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Chat/GlobalValues.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn::Chat {

namespace {

using Platform::Android::JavaClass;
using Platform::Android::JavaObject;
using Platform::Android::Value;

Host::EngineLocal<WsChatManager> g_manager;

constexpr const char* kConnectionLost = "the connection was lost before the server acknowledged it";

// Chat lines show no message text.
void Log(const std::string& line) {
    // Redaction happens here, for the whole line, which is why callers append stanzas and
    // envelopes as they are. A direct call to LogUtil would skip it.
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(Network::Http::RedactChatText(line));
}

void LogError(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(Network::Http::RedactChatText(line));
}

// Runs `step` on the main thread at the next pump while this host's engine lives.
void Queue(const Host::WeakGuard& alive, std::function<void(WsChatManager&)> step) {
    // The step holds a guard rather than an engine pointer, and the engine is looked up when the
    // step runs. A step still queued when the engine goes is therefore dropped.
    VynThreadMgr::RunInMainThread(Host::Bind(alive, [step = std::move(step)] {
        if (WsChatManager* manager = WsChatManager::Instance()) step(*manager);
    }));
}

}  // namespace

// Hands the transport's results and messages to the engine's login steps and dispatch.
class WsChatManager::ChatCoreListener : public EditorWebSocket::IChatCoreListener {
public:
    explicit ChatCoreListener(WsChatManager& manager) : manager_(manager) {}
    // The socket's open is the login. The proxy names the login by the ids it was given, so the
    // session list is the character's own even when no login stanza comes (or comes later).
    void OnLoginSuccess(bool autoReconnect, ReconnectType type) override {
        // Both names must be set before OnLoginSuccess, which builds the session list for
        // _userName. For client "c1" and character "42" the name is "gateway2|c1|42", the part
        // before the "@".
        manager_._currentLoginJid = CreatFullChatUserId(manager_._clientID, manager_._characterId);
        manager_._userName = manager_._currentLoginJid.substr(0, manager_._currentLoginJid.find('@'));
        manager_.OnLoginSuccess(autoReconnect, type, false);
    }
    void OnLoginFail(bool autoReconnect, ReconnectType type) override { manager_.OnLoginFail(autoReconnect, type); }
    void onMessageReceived(const std::string& message) override { manager_.OnReceiveStanza(message); }

private:
    WsChatManager& manager_;
};

WsChatManager* WsChatManager::Instance() {
    return g_manager.Get();
}

WsChatManager::WsChatManager(Host::EngineContext& /*engine*/)
    : coreListener_(std::make_shared<ChatCoreListener>(*this)) {}

bool WsChatManager::UseEditorTransport() {
    return !Host::Platform::IsAndroid();
}

WsChatManager::~WsChatManager() {
    // Ended before any member is destroyed, so steps bound to the guard do nothing while the
    // members go.
    lifetime_.End();
}

void WsChatManager::Report(std::function<void(IChatClientHandler&)> call) {
    // The handler is looked up when the call runs, so one replaced in the meantime gets the
    // report. The call isn't bound to the engine's guard; it should capture values, not the
    // engine.
    VynThreadMgr::RunInMainThread([call = std::move(call)] { call(GlobalValues::chatClientHandler()); });
}

void WsChatManager::Later(std::function<void(WsChatManager&)> step) {
    Queue(Lifeline(), std::move(step));
}

// For callers that took the guard beforehand, such as work on another thread, and so need not
// touch the engine to queue a step.
void WsChatManager::Later(const Host::WeakGuard& alive, std::function<void(WsChatManager&)> step) {
    Queue(alive, std::move(step));
}

void WsChatManager::Init(std::shared_ptr<IChatClientHandler> handler, std::string folder, int heartbeat, int longterm,
                         bool autoReconnect) {
    GlobalValues::SetExternalChatHandler(std::move(handler));
    // Entries are dropped here without calling their `lost` functions; Login and OnLoginSuccess do
    // call them.
    newStanzaCallbacks.clear();
    if (ConnectionMgr* connection = ConnectionMgr::Instance()) connection->Init(autoReconnect, heartbeat, longterm);
    savePath = std::move(folder);
    Host::Application::Quitting().Add(this, [this] { Disconnect(); });
}

void WsChatManager::Login(std::string clientID, std::string characterId, std::string password, std::string serverUrl,
                          int serverPort, int loginTimeout) {
    // Worked out before the members are overwritten below. A first login has no stored character
    // and so never counts as the same user.
    const bool sameUser = !_characterId.empty() && _characterId == characterId;
    _clientID = std::move(clientID);
    _characterId = std::move(characterId);
    _password = std::move(password);
    _serverUrl = std::move(serverUrl);
    _serverPort = serverPort;
    _loginTimeout = loginTimeout;
    // Must come before the clear: it calls the `lost` functions held in the entries, and clearing
    // first would leave those requests without an answer.
    FailUnanswered();
    newStanzaCallbacks.clear();
    if (V3SDKManager* hub = V3SDKManager::Instance())
        hub->RegisterEvent(
            std::string("OnApplicationQuit"), [this](const auto&) { OnQuit(); }, this);
    Log(Host::Format("WsChatManager Login clientID={0} characterId={1} serverUrl={2} serverPort={3} loginTimeout={4}",
                     _clientID, _characterId, _serverUrl, _serverPort, _loginTimeout));
    // Passing false for autoReconnect makes the app hear the result through OnLogin rather than
    // OnReLogin.
    Connect(ReconnectType::Login, false, sameUser);
}

void WsChatManager::Connect(ReconnectType type, bool autoReconnect, bool isSameUserConnect) {
    Log("WsChatManager Connect.");
    // The arguments are copied into the step, and the engine is reached through the parameter, not
    // through a captured `this`.
    Queue(Lifeline(), [=](WsChatManager& manager) { manager.DoConnect(type, autoReconnect, isSameUserConnect); });
}

void WsChatManager::DoConnect(ReconnectType type, bool autoReconnect, bool isSameUserConnect) {
    Log("WsChatManager DoConnect.");
    const bool online = IsOnline();
    // A live connection is reused for an automatic reconnect or the same character. Logging in
    // "43" while "42" is online goes on to a real login, since the open socket belongs to "42".
    if ((autoReconnect || isSameUserConnect) && online) {
        OnLoginSuccess(autoReconnect, type, isSameUserConnect);
        return;
    }
    if (UseEditorTransport()) {
        EditorWebSocket* transport = EditorWebSocket::Instance();
        if (!transport) return;
        // The listener is set before the transport starts, so that its results have somewhere to
        // go.
        transport->Init(coreListener_);
        // Only a Login hands over the settings and password; the other types pass just the kind of
        // reconnect.
        if (type == ReconnectType::Login)
            transport->Login(_clientID, _characterId, _password, _serverUrl, _serverPort, _loginTimeout);
        else
            transport->Connect(type, autoReconnect, isSameUserConnect);
        return;
    }
    try {
        Log("WsChatManager DoConnect...Login");
        auto listener = std::make_shared<Platform::Android::JavaProxy>(kAndroidListener);
        // The callback only copies the text and queues a step, so the stanza is handled on the
        // main thread whatever thread the library calls from. A missing or non-text argument is
        // passed on as an empty stanza.
        listener->On("onMessage", [alive = Lifeline()](const std::vector<Value>& args) {
            const auto* text = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
            const std::string message = text ? *text : std::string();
            Log("Android WsChatWebSocketListener onMessage message: " + message);
            Queue(alive, [message](WsChatManager& manager) { manager.OnReceiveStanza(message); });
            return Value{};
        });
        // Deliberately does nothing: on Android the login stanza starts the success steps through
        // OnReceiveLoginResult, and acting here too would run them twice.
        listener->On("onLoginSuccess", [](const std::vector<Value>&) { return Value{}; });
        // Set before the login call, since the login's own result arrives through this listener.
        if (JavaObject library = GetAndroidChatManagerInstance())
            library.Call("setChatWebSocketListener", Platform::Android::ProxyRef(listener));
        if (JavaObject library = GetAndroidChatManagerInstance())
            library.Call("login", Utils::CommonUtil::GetAndroidCurrentActivity(), _clientID, _characterId, _password,
                         _serverUrl, std::int32_t{_serverPort}, std::int32_t{_loginTimeout}, true);
        Log("WsChatManager DoConnect...Login...end");
    } catch (...) {
        // Whatever is thrown while starting the login counts as a failed login, so the monitor and
        // the app both hear of it.
        LogError("WsChatManager Connect Error:" + Host::CaughtException::Current().message);
        OnLoginFail(autoReconnect, type);
    }
}

// Only a usable object is kept. After a failure android_ stays empty, and the next call tries
// again.
JavaObject WsChatManager::GetAndroidChatManagerInstance() {
    if (android_) return android_;
    try {
        android_ = JavaClass(kAndroidChatManager).CallStatic<JavaObject>("getInstance");
    } catch (...) {
        Log(Host::Format("GetAndroidChatManagerInstance e:{0}", Host::CaughtException::Current().message));
        android_ = JavaObject();
    }
    return android_;
}

bool WsChatManager::IsOnline() {
    Log("WsChatManager IsOnline");
    if (UseEditorTransport()) {
        const EditorWebSocket* transport = EditorWebSocket::Instance();
        return transport && transport->IsOnline();
    }
    try {
        if (JavaObject library = GetAndroidChatManagerInstance()) return library.Call<bool>("isOnline");
    } catch (...) {
        // An error is answered as offline, which makes DoConnect log in again instead of reusing
        // the connection.
        Log("WsChatManager IsOnline error:" + Host::CaughtException::Current().message);
    }
    return false;
}

void WsChatManager::Disconnect() {
    Log("WsChatManager Disconnect");
    // Nothing is reported to the app from here; an error in the library is only logged.
    Queue(Lifeline(), [](WsChatManager& manager) {
        if (UseEditorTransport()) {
            if (EditorWebSocket* transport = EditorWebSocket::Instance()) transport->Disconnect();
            return;
        }
        try {
            if (JavaObject library = manager.GetAndroidChatManagerInstance()) library.Call("disconnect");
        } catch (...) {
            LogError("WsChatManager Disconnect error:" + Host::CaughtException::Current().message);
        }
    });
}

void WsChatManager::SendMessage(const std::string& json) {
    Log("WsChatManager SendMessage:" + json);
    // The text is copied because the caller's string may be gone by the next pump. A failed send
    // is only logged: the caller isn't told, and a reply callback already registered stays in the
    // table.
    Queue(Lifeline(), [json](WsChatManager& manager) {
        if (UseEditorTransport()) {
            if (EditorWebSocket* transport = EditorWebSocket::Instance()) transport->SendMessage(json);
            return;
        }
        try {
            if (JavaObject library = manager.GetAndroidChatManagerInstance()) library.Call("sendMessage", json);
        } catch (...) {
            LogError("WsChatManager SendMessage error:" + Host::CaughtException::Current().message);
        }
    });
}

// On Android this calls the library's onDestroy with the activity, where Disconnect calls its
// disconnect; off Android both do the same. The outer catch keeps a failure to queue from reaching
// the hub that raised the quit event.
void WsChatManager::OnQuit() {
    try {
        Queue(Lifeline(), [](WsChatManager& manager) {
            if (UseEditorTransport()) {
                if (EditorWebSocket* transport = EditorWebSocket::Instance()) transport->Disconnect();
                return;
            }
            try {
                if (JavaObject library = manager.GetAndroidChatManagerInstance())
                    library.Call("onDestroy", Utils::CommonUtil::GetAndroidCurrentActivity());
            } catch (...) {
                LogError("WsChatManager onDestroy error:" + Host::CaughtException::Current().message);
            }
        });
    } catch (...) {
        LogError(Host::CaughtException::Current().message);
    }
}

void WsChatManager::OnReceiveLoginResult(const std::string& json) {
    try {
        const auto reply = WsChatMessage<WsChatLoginResult>::FromJson(json);
        // A missing reply or result becomes an empty jid, so the check below covers them all. A
        // reply marked successful but with a blank jid is refused too.
        const std::string jid = reply && reply->Result ? reply->Result->Jid : std::string();
        if (!reply || !reply->Success || Host::TextUtil::IsNullOrWhiteSpace(jid)) {
            Log("WsChatManager OnReceiveLoginResult failed, errMsg:" +
                (reply ? reply->ErrorMsg.value_or(std::string()) : std::string()));
            // A refused login is a failed one: the app hears of it and the monitor may retry.
            OnLoginFail(false, ReconnectType::Login);
            return;
        }
        _currentLoginJid = jid;
        // The user name is the part before the "@"; without one, find gives npos and the whole jid
        // is taken.
        _userName = jid.substr(0, jid.find('@'));
        // Off Android the socket's open already ran the login success: a login stanza only names it.
        if (UseEditorTransport()) return;
        Log("Android WsChatWebSocketListener onLoginSuccess message: " + json);
        // Queued, so the dispatch of this stanza finishes before the login steps change the reply
        // table it may still be using.
        Queue(Lifeline(), [](WsChatManager& manager) { manager.OnLoginSuccess(false, ReconnectType::Login, false); });
    } catch (const std::exception& e) {
        Log(std::string("WsChatManager OnReceiveLoginResult Exception, data:") + json + ", ex:" + e.what());
        OnLoginFail(false, ReconnectType::Login);
    }
}

// Entries are taken out of the table first and called afterwards, because a `lost` function may
// send a new request, which would change the table during the walk. Entries without one, such as
// the history sync's, stay where they are.
void WsChatManager::FailUnanswered() {
    std::vector<std::function<void(const std::string&)>> lost;
    for (auto it = newStanzaCallbacks.begin(); it != newStanzaCallbacks.end();) {
        if (it->second.lost) {
            lost.push_back(std::move(it->second.lost));
            it = newStanzaCallbacks.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& fail : lost) fail(kConnectionLost);
}

void WsChatManager::OnLoginSuccess(bool autoReconnect, ReconnectType type, bool isSameUser) {
    // Comes before any request below, or the new connection's own requests could be answered as
    // lost.
    FailUnanswered();
    // The same user's list in memory is kept. It is still built when none exists yet, even if the
    // flag says the user is the same.
    if (!isSameUser || !sessionListUser) InitSessionList(_userName);
    GetPrivateSessionListFromServer();
    DeleteExpiredMessagesAsync();
    Queue(Lifeline(), [](WsChatManager& manager) { manager.SyncChatHistoryFormServer(); });
    // Called directly, while the report below waits for the next pump, so the monitor knows of the
    // login before the app reacts to it.
    if (ConnectionMgr* connection = ConnectionMgr::Instance()) connection->OnLoginSuccess(type);
    Report([autoReconnect](IChatClientHandler& handler) {
        if (autoReconnect) {
            Log("WsChatManager OnReLogin callback!");
            handler.OnReLogin(true, "");
        } else {
            Log("WsChatManager OnLogin callback!");
            handler.OnLogin(true, "");
        }
    });
}

void WsChatManager::OnLoginFail(bool autoReconnect, ReconnectType type) {
    // The monitor hears of the failure at once, with the kind of connect that failed; the app's
    // report is queued after it.
    if (ConnectionMgr* connection = ConnectionMgr::Instance()) connection->OnLoginFail(type);
    Report([autoReconnect](IChatClientHandler& handler) {
        if (autoReconnect)
            handler.OnReLogin(false, kReLoginFailed);
        else
            handler.OnLogin(false, kLoginFailed);
    });
}

std::string WsChatManager::CreatFullChatUserId(const std::string& clientID, const std::string& characterID) {
    // Client "c1" and character "42" give "gateway2|c1|42@" followed by the domain. The domain is
    // read at each call, so a changed setting shows in the next id.
    return "gateway2|" + clientID + "|" + characterID + "@" + Utils::VynSettings::Current()->chatUserDomain;
}

std::string WsChatManager::GetCharacterId(const std::optional<ChatMessage>& referred) {
    // The tests run from left to right, each guarding the next: the payload is read only if there
    // is a message, and the meta only if there is a payload.
    if (!referred || !referred->payload || Host::TextUtil::IsNullOrWhiteSpace(referred->payload->meta.value_or("")))
        return {};
    try {
        const Wire::Json meta = Wire::Parse(*referred->payload->meta);
        // Valid JSON that isn't an object, such as [1], gives an empty text here; text that
        // doesn't parse gives the same through the catch.
        return meta.is_object() ? Wire::Text(meta, "playerID") : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace Vyn::Chat
