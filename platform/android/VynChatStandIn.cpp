// com.vyn.sdk.chat.ChatManager over Host::WebSocketClient. One connection at a time: a new login
// drops the one before. Its reader thread hands each whole text message to the listener of that
// login; the running host's end, and the Bridge's reset, close it and join the reader.
#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <span>
#include <thread>
#include <utility>

#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "host/net/WebRequest.h"
#include "host/net/WebSocketClient.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/StandIns.h"
#include "platform/android/VynChat.h"

namespace Platform::Android {

namespace {

struct Shared {
    std::mutex mutex;
    VynChatSettings settings;
    std::vector<std::string> calls;
    std::string lastUrl;
};
Shared g_shared;

void Record(std::string call) {
    std::lock_guard lock(g_shared.mutex);
    g_shared.calls.push_back(std::move(call));
}

// One login's socket and reader.
class Connection {
public:
    Connection(ProxyRef listener, std::size_t cap) : listener_(std::move(listener)), cap_(cap) {}
    ~Connection() { Stop(); }

    void Start(std::string url, std::string password, std::string extraCa) {
        client_.SetRequestHeader("Authorization", "Bearer " + password);
        if (!extraCa.empty()) client_.SetExtraCaFile(std::move(extraCa));
        reader_ = std::thread([this, url = std::move(url)] { Run(url); });
    }

    void Stop() {
        stopping_ = true;
        online_ = false;
        client_.Dispose();
        if (reader_.joinable() && reader_.get_id() != std::this_thread::get_id()) reader_.join();
    }

    void Send(const std::string& text) {
        std::lock_guard lock(sendMutex_);
        if (client_.State() != Host::WebSocketClientState::Open) return;
        try {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
            client_.Send(std::span<const std::uint8_t>(bytes, text.size()), Host::WebSocketMessageType::Text, true);
        } catch (const Host::WebSocketError&) {
        }
    }

    void Close() {
        online_ = false;
        std::lock_guard lock(sendMutex_);
        try {
            if (client_.State() == Host::WebSocketClientState::Open) client_.CloseOutput(1000, "disconnect");
        } catch (const Host::WebSocketError&) {
        }
    }

    bool Online() const { return online_; }

private:
    void Deliver(std::string text) {
        const auto stanza = nlohmann::json::parse(text, nullptr, false);
        if (stanza.is_object() && stanza.value("type", "") == "login")
            online_ = stanza.value("success", false) && !stopping_;
        AndroidThread::CallProxy(listener_, "onMessage", {std::move(text)});
    }

    // The chat code hears of a connection that failed as of a refused login.
    void Refused(const std::string& why) {
        if (stopping_) return;
        Deliver(nlohmann::json{{"type", "login"}, {"success", false}, {"err_code", 0}, {"err_msg", why}}.dump(
            -1, ' ', false, nlohmann::json::error_handler_t::replace));
    }

    void Run(const std::string& url) {
        if (url.empty()) return Refused("the chat host is no plain host name or address");
        try {
            client_.Connect(url);
        } catch (const Host::WebSocketError& e) {
            return Refused(e.what());
        }
        std::vector<std::uint8_t> buffer(16 * 1024);
        std::string message;
        while (!stopping_) {
            Host::WebSocketReceiveResult got;
            try {
                got = client_.Receive(buffer);
            } catch (const Host::WebSocketError&) {
                break;
            }
            if (got.type == Host::WebSocketMessageType::Close) break;
            message.append(reinterpret_cast<const char*>(buffer.data()), got.count);
            if (message.size() > cap_) {
                std::lock_guard lock(sendMutex_);
                try {
                    client_.CloseOutput(1009, "message too big");
                } catch (const Host::WebSocketError&) {
                }
                break;
            }
            if (!got.endOfMessage) continue;
            if (got.type == Host::WebSocketMessageType::Text) Deliver(std::move(message));
            message.clear();
        }
        online_ = false;
    }

    ProxyRef listener_;
    std::size_t cap_;
    Host::WebSocketClient client_;
    std::mutex sendMutex_;
    std::thread reader_;
    std::atomic<bool> online_{false};
    std::atomic<bool> stopping_{false};
};

// The running host's listener and connection (main thread).
struct Live {
    explicit Live(Host::EngineContext& /*engine*/) {}
    ~Live() {
        if (connection) connection->Stop();
    }
    ProxyRef listener;
    std::shared_ptr<Connection> connection;
};
Host::EngineLocal<Live> g_live;

// The running host's state, on the main thread only (the library is called there).
Live& RequireLive(const char* method) {
    Live* live = Host::Threads::IsMainThread() ? g_live.Get() : nullptr;
    if (!live)
        throw AndroidException("java.lang.IllegalStateException",
                               std::string("ChatManager.") + method + " off the main thread or without a running host");
    return *live;
}

bool PlainHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    for (const char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':') return false;
    return true;
}

Value Login(const Invocation& call) {
    RequiredObject(call, 0);
    const std::string clientId = call.Arg<std::string>(1);
    const std::string characterId = call.Arg<std::string>(2);
    const std::string password = call.Arg<std::string>(3);
    const std::string host = call.Arg<std::string>(4);
    const std::int32_t port = call.Arg<std::int32_t>(5);
    Record("login " + clientId + " " + characterId + " " + host + " " + std::to_string(port));
    Live& live = RequireLive("login");
    if (live.connection) live.connection->Stop();
    live.connection.reset();
    const std::string url = VynChat::EndpointUrl(host, port, StandIns::Settings().packageName, clientId, characterId);
    VynChatSettings settings;
    {
        std::lock_guard lock(g_shared.mutex);
        g_shared.lastUrl = url;
        settings = g_shared.settings;
    }
    live.connection = std::make_shared<Connection>(live.listener, settings.maxMessageBytes);
    live.connection->Start(url, password, settings.extraCaFile);
    return {};
}

StandInClass Manager() {
    using T = Type;
    StandInClass c(kVynChatClass);
    c.Static("getInstance", {}, T::Object, [](const Invocation&) -> Value {
        static const JavaObject instance = JavaObject::Make(kVynChatClass);
        return instance.Ref();
    });
    c.Method("setChatWebSocketListener", {T::Object}, T::Void, [](const Invocation& call) -> Value {
        const ProxyRef* listener = std::get_if<ProxyRef>(&call.args[0]);
        RequireLive("setChatWebSocketListener").listener = listener ? *listener : nullptr;
        return {};
    });
    c.Method("login", {T::Object, T::String, T::String, T::String, T::String, T::Int, T::Int, T::Boolean}, T::Void,
             &Login);
    c.Method("isOnline", {}, T::Boolean, [](const Invocation&) -> Value {
        Record("isOnline");
        const auto& connection = RequireLive("isOnline").connection;
        return connection && connection->Online();
    });
    c.Method("sendMessage", {T::String}, T::Void, [](const Invocation& call) -> Value {
        const std::string text = call.Arg<std::string>(0);
        Record("sendMessage " + text);
        if (const auto& connection = RequireLive("sendMessage").connection) connection->Send(text);
        return {};
    });
    c.Method("disconnect", {}, T::Void, [](const Invocation&) -> Value {
        Record("disconnect");
        if (const auto& connection = RequireLive("disconnect").connection) connection->Close();
        return {};
    });
    c.Method("onDestroy", {T::Object}, T::Void, [](const Invocation&) -> Value {
        Record("onDestroy");
        Live& live = RequireLive("onDestroy");
        if (live.connection) live.connection->Stop();
        live.connection.reset();
        return {};
    });
    return c;
}

}  // namespace

void VynChat::Configure(const std::function<void(VynChatSettings&)>& edit) {
    std::lock_guard lock(g_shared.mutex);
    edit(g_shared.settings);
}

VynChatSettings VynChat::Settings() {
    std::lock_guard lock(g_shared.mutex);
    return g_shared.settings;
}

std::vector<std::string> VynChat::Calls() {
    std::lock_guard lock(g_shared.mutex);
    return g_shared.calls;
}

std::string VynChat::LastUrl() {
    std::lock_guard lock(g_shared.mutex);
    return g_shared.lastUrl;
}

std::string VynChat::EndpointUrl(const std::string& host, int port, const std::string& bundleId,
                                 const std::string& clientId, const std::string& characterId) {
    if (!PlainHost(host) || port <= 0 || port > 65535) return {};
    const std::string authority = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return "wss://" + authority + ":" + std::to_string(port) + "/vyn/cproxy/ws?bundle_id=" + Host::WebRequest::EscapeFormText(bundleId) +
           "&client_id=" + Host::WebRequest::EscapeFormText(clientId) + "&protocl=json&character_id=" + Host::WebRequest::EscapeFormText(characterId);
}

std::vector<StandInClass> VynChatStandInClasses() {
    {
        std::lock_guard lock(g_shared.mutex);
        g_shared.settings = {};
        g_shared.calls.clear();
        g_shared.lastUrl.clear();
    }
    if (Host::Threads::IsMainThread())
        if (Live* live = g_live.Peek()) {
            if (live->connection) live->connection->Stop();
            live->connection.reset();
            live->listener = nullptr;
        }
    return {Manager()};
}

}  // namespace Platform::Android
