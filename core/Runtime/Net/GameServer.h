// Qor::GameServer: the static facade of the game-server connection that the framework uses: it
// makes the connector "GSConnector", connects, sends encoded messages and raises the connection
// events. Operations: the main thread. Events are process-wide and may be subscribed and removed
// from any thread; they are raised on the main thread (the result of a connect that fails at
// once: on the calling thread).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "host/base/Event.h"
#include "host/net/SocketError.h"

namespace google::protobuf {
class Message;
}

namespace Qor {

class NetConnector;

class GameServer {
public:
    using ConnectionCallback = std::function<void(Host::SocketError code)>;
    static constexpr const char* ConnectorName = "GSConnector";

    // Makes the connector (replacing one made before) and subscribes to its results.
    static void Init();
    // Starts an attempt; `callback` (kept until the next Connect) gets this and every later
    // outcome. Before Init: the outcome NotConnected at once.
    static void Connect(const std::string& address, int port, ConnectionCallback callback = {});
    static void Disconnect();
    // Sends `length` bytes of `bytes`; raises MessageSendFailed with `message` when they cannot go.
    static void Send(std::span<const std::uint8_t> bytes, int length, const google::protobuf::Message& message);

    static bool IsConnected();
    static bool IsConnecting();
    // A new GUID ("D" form) at every connection outcome; empty at start.
    static std::string ConnectionID();
    static std::string Address();
    static int Port();
    // The connector, or none before Init.
    static std::shared_ptr<NetConnector> Connector();

    static Host::Event<const google::protobuf::Message&>& MessageSendFailed();
    static Host::Event<Host::SocketError>& OnGatewayDisconnect();
    static Host::Event<const std::string&, int>& Connecting();
    static Host::Event<Host::SocketError>& Connected();

private:
    static void OnConnect(Host::SocketError code);
    static void OnDisconnect(Host::SocketError code);
};

}  // namespace Qor
