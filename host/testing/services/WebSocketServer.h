// Host::Testing::Services::WebSocketServer: a WebSocket server on 127.0.0.1 and an ephemeral port
// (wss with a TlsIdentity, or plain ws) that keeps every connection's handshake headers, the
// messages it received (whole) and the close it got, and sends what the test asks to every open
// connection: texts, binary messages, a text split into frames, a close; or echoes what comes in.
// Its I/O runs on one thread of its own; every member may be called from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/testing/services/ServiceServer.h"

namespace Host::Testing::Services {

class TlsIdentity;

struct WebSocketConnectionRecord;

struct WebSocketServerSettings {
    // Messages above this many bytes close the connection with 1009.
    std::size_t maxMessageBytes = 64u << 20;
    // Each message received is sent back as it came.
    bool echo = false;
    // Asked with each upgrade request (target and headers recorded): 0 accepts it, an HTTP status
    // refuses it with that status. None: every request is accepted.
    std::function<int(const WebSocketConnectionRecord& request)> checkHandshake;
    // The texts to send a connection once it is open, and in answer to each text it sends. They
    // run on the server's thread.
    std::function<std::vector<std::string>(const WebSocketConnectionRecord& request)> onOpen;
    std::function<std::vector<std::string>(const WebSocketConnectionRecord& request, const std::string& text)>
        onText;
    // Answers a request that asks for no upgrade (then the connection closes). None: it is dropped.
    std::function<Reply(const RecordedRequest& request)> onPlainRequest;
};

struct WebSocketMessageRecord {
    bool text = true;
    std::string data;
};

struct WebSocketConnectionRecord {
    std::string target;
    Fields headers;
    std::vector<WebSocketMessageRecord> received;
    // The client's close frame: its code and reason.
    std::optional<std::pair<std::uint16_t, std::string>> closeReceived;
    bool open = false;

    // Header names compared without case.
    std::optional<std::string> Header(std::string_view name) const;
};

class WebSocketServer {
public:
    // Plain ws when `tls` is null; otherwise the identity must outlive the server.
    explicit WebSocketServer(const TlsIdentity* tls, WebSocketServerSettings settings = {});
    ~WebSocketServer();
    WebSocketServer(const WebSocketServer&) = delete;
    WebSocketServer& operator=(const WebSocketServer&) = delete;

    // Binds 127.0.0.1 on `port` (0: an ephemeral one); false when it could not be bound.
    bool Start(int port = 0);
    // Drops every connection and joins the thread; also done by the destructor.
    void Stop();

    int Port() const;
    // "wss://127.0.0.1:<port><path>" (ws without TLS).
    std::string Url(std::string_view path = "/") const;

    // To every open connection, in the order asked.
    void SendText(std::string text);
    void SendBinary(std::string bytes);
    // One message in several frames, one per piece.
    void SendFragments(std::vector<std::string> pieces, bool text = true);
    void Close(std::uint16_t code, std::string reason);
    // Drops every open connection's socket without a close frame.
    void DropAll();

    std::vector<WebSocketConnectionRecord> Connections() const;
    // Waits until `done` holds for the connections; false on time-out.
    bool WaitFor(const std::function<bool(const std::vector<WebSocketConnectionRecord>&)>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace Host::Testing::Services
