// Vyn::WebSocket::IWebSocket: what the chat transport sees of a WebSocket connection: connect with a
// token, send, close, its state, and its four events, raised on the main thread. Main thread, except
// adding and removing event handlers (any thread).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/base/Event.h"
#include "services/Runtime/WebSocket/WebSocketEvents.h"

namespace Vyn::WebSocket {

class IWebSocket {
public:
    virtual ~IWebSocket() = default;

    virtual void ConnectAsync(const std::string& token) = 0;
    virtual void CloseAsync() = 0;
    virtual void SendAsync(std::span<const std::uint8_t> data) = 0;
    virtual void SendAsync(const std::string& text) = 0;
    virtual const std::string& Address() const = 0;
    virtual const std::vector<std::string>& SubProtocols() const = 0;
    virtual WebSocketState ReadyState() const = 0;
    virtual const std::string& BinaryType() const = 0;
    virtual void SetBinaryType(std::string binaryType) = 0;

    Host::Event<IWebSocket&, const OpenEventArgs&> OnOpen;
    Host::Event<IWebSocket&, const CloseEventArgs&> OnClose;
    Host::Event<IWebSocket&, const ErrorEventArgs&> OnError;
    Host::Event<IWebSocket&, const MessageEventArgs&> OnMessage;
};

}  // namespace Vyn::WebSocket
