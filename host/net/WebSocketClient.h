// Host::WebSocketClient: one WebSocket connection (RFC 6455; TLS for "wss", with the peer's
// certificate and name checked against the system's authorities and an optional extra one). Its
// calls block until done, so the caller runs them on a worker thread; one Receive and one Send (or
// CloseOutput) may run at once from two threads, and Dispose from any thread ends both. The
// connection's own thread does the I/O.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/base/EnumNames.h"

namespace Host {

enum class WebSocketMessageType { Text, Binary, Close };
HOST_ENUM_NAMES(WebSocketMessageType, Text, Binary, Close);

enum class WebSocketClientState { None, Connecting, Open, CloseSent, CloseReceived, Closed, Aborted };
HOST_ENUM_NAMES(WebSocketClientState, None, Connecting, Open, CloseSent, CloseReceived, Closed, Aborted);

// A failed connect, receive, send or close; the message says why.
class WebSocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A "ws" or "wss" address taken apart.
struct WebSocketUri {
    bool secure = false;
    std::string host;  // without the brackets of an IPv6 literal
    std::uint16_t port = 0;
    std::string target;  // path and query, at least "/"
    // Whether the host is this machine: "localhost", 127.0.0.0/8 or ::1.
    bool IsLoopback() const;
    // None for anything else than a well-formed ws or wss address.
    static std::optional<WebSocketUri> Parse(const std::string& uri);
};

struct WebSocketReceiveResult {
    std::size_t count = 0;
    bool endOfMessage = false;
    WebSocketMessageType type = WebSocketMessageType::Binary;
    // For a close: the peer's status (none when its close frame had none) and description.
    std::optional<std::uint16_t> closeStatus;
    std::string closeDescription;
};

class WebSocketClient {
public:
    WebSocketClient();
    // Disposes.
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // Before Connect.
    void SetRequestHeader(std::string name, std::string value);
    void AddSubProtocol(std::string name);
    // Pings the peer after this long without traffic (and gives up when no answer comes in as long).
    void SetKeepAliveInterval(std::chrono::seconds interval);
    // Trusts the authorities in this PEM file besides the system's.
    void SetExtraCaFile(std::string path);

    // Opens the connection; WebSocketError on a bad address, a refused connection, a failed TLS
    // check or a refused handshake.
    void Connect(const std::string& uri);
    // Reads the next piece of a message (up to the buffer's size), or the peer's close.
    WebSocketReceiveResult Receive(std::span<std::uint8_t> buffer);
    // Sends one piece of a message (the whole of it when `endOfMessage`).
    void Send(std::span<const std::uint8_t> bytes, WebSocketMessageType type, bool endOfMessage);
    // Sends a close frame; the peer's answer comes through Receive.
    void CloseOutput(std::uint16_t status, const std::string& description);
    WebSocketClientState State() const;
    // Drops the connection at once: calls in progress and later fail; the state reads Closed.
    void Dispose();

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace Host
