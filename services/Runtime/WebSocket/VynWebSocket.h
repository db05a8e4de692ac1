// Vyn::WebSocket::VynWebSocket: the services client's WebSocket connection: one socket to one
// address, with a bearer token in its opening handshake. A thread of its own connects and receives;
// sends leave in order from one pool task at a time; events wait in a queue until WebSocketManager
// calls Update on the main thread. A token goes only over "wss" (certificates checked) or to this
// machine. The public calls: main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "services/Runtime/WebSocket/IWebSocket.h"

namespace Vyn::WebSocket {

class VynWebSocket : public IWebSocket {
public:
    // A message from the server above this many bytes ends the connection with 1009.
    static constexpr std::size_t kDefaultMaxMessageBytes = 16u << 20;
    static constexpr std::size_t kReceiveBufferBytes = 8192;

    enum class MessageType { Text = 0, Binary = 1, Close = 2 };

    explicit VynWebSocket(std::string address);
    VynWebSocket(std::string address, std::string subProtocol);
    VynWebSocket(std::string address, std::vector<std::string> subProtocols);
    // Leaves the manager, drops the connection and joins its thread.
    ~VynWebSocket() override;
    VynWebSocket(const VynWebSocket&) = delete;
    VynWebSocket& operator=(const VynWebSocket&) = delete;

    // Registers with WebSocketManager and starts connecting; with a connection already there it
    // raises the error "Socket is busy." instead.
    void ConnectAsync(const std::string& token) override;
    // Queues a close (status 1000) while Open: sends still waiting are dropped.
    void CloseAsync() override;
    // Queued while Open; otherwise dropped.
    void SendAsync(std::span<const std::uint8_t> data) override;
    void SendAsync(const std::string& text) override;

    const std::string& Address() const override { return address_; }
    const std::vector<std::string>& SubProtocols() const override { return subProtocols_; }
    WebSocketState ReadyState() const override;
    bool isOpening() const;
    const std::string& BinaryType() const override { return binaryType_; }
    void SetBinaryType(std::string binaryType) override { binaryType_ = std::move(binaryType); }

    // The size cap of one message from the server (a setting; before ConnectAsync).
    void SetMaxMessageBytes(std::size_t bytes) { maxMessageBytes_ = bytes; }

    // Raises the queued events, in queue order. Called by WebSocketManager every frame.
    void Update();

    struct Shared;

private:
    void Queue(MessageType type, std::vector<std::uint8_t> data);

    std::string address_;
    std::vector<std::string> subProtocols_;
    std::string binaryType_ = "arraybuffer";
    std::size_t maxMessageBytes_ = kDefaultMaxMessageBytes;
    std::shared_ptr<Shared> shared_;
};

HOST_ENUM_NAMES(VynWebSocket::MessageType, Text, Binary, Close);

}  // namespace Vyn::WebSocket
