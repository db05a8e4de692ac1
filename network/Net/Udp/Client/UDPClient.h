// Net::Udp::Client::UDPClient: the package's client over UDP, one attempt at a time: it binds a
// datagram socket to the server, resets its peer's connection with four zero bytes, and runs one
// UDPConnection fed by a receive thread ("UDPClientReceive") and stepped every 10 ms by a tick
// thread ("UDPClientTick"), where the handler is called. It counts as connected from the moment
// the socket is bound to the server, before the key exchange ends. Connect and Close from the
// owner's thread (or from a handler); Close joins both threads.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/net/Socket.h"
#include "network/Net/Common/NetClientCore.h"
#include "network/Net/Udp/Common/UDPConnection.h"

namespace Net::Udp::Client {

// What a deployment sets; no key is built in.
using UDPClientSettings = Net::Common::ClientSettings;

class UDPClient : public Net::Common::NetClientCore, public std::enable_shared_from_this<UDPClient> {
public:
    // The datagram that resets the server's connection for this address and port.
    static constexpr std::uint8_t ResetDatagram[4] = {0, 0, 0, 0};

    static void SetSettings(UDPClientSettings settings);
    static UDPClientSettings Settings();

    // `handler` is borrowed and must outlive the client's last close.
    static std::shared_ptr<UDPClient> Create(Net::Common::IHandlerMessage* handler);
    // Makes and owns a handler of type T (constructed without arguments).
    template <typename T>
    static std::shared_ptr<UDPClient> Create() {
        return CreateOwning<UDPClient, T>();
    }
    explicit UDPClient(Net::Common::IHandlerMessage* handler);
    ~UDPClient() override;

    // Throws NetException "Unknown addr = " + address (the name service's first address is taken,
    // unprobed), "RsaPub error " + key; socket failures propagate. The time-out and the
    // asynchronous flag are not used: the socket is bound to the server at once. A key exchange
    // that fails or does not end within the handshake time-out gives the handler
    // HandleConnected(false) and HandleClose.
    std::shared_ptr<Semaphore> Connect(std::string_view address, int port, int timeoutSeconds) override;
    std::shared_ptr<Semaphore> Connect(std::string_view address, int port, std::string_view rsaPub, int timeoutSeconds);
    std::shared_ptr<Semaphore> Connect(std::string_view address, int port, std::string_view rsaPub, bool async,
                                       std::uint8_t cccFlag, int timeoutSeconds);

    // The current attempt's connection, or none.
    std::shared_ptr<Net::Udp::Common::UDPConnection> Connection() const;
    // The local end point of the current attempt's socket (tests).
    Host::IpEndPoint LocalEndPoint() const;

private:
    struct SocketArgs;
    void ConnectedStep(const std::shared_ptr<SocketArgs>& args);
    void ReceiveLoop(const std::shared_ptr<SocketArgs>& args, std::stop_token stop);
    void TickLoop(const std::shared_ptr<SocketArgs>& args, std::stop_token stop);
    void ConnectionClosed(const std::shared_ptr<SocketArgs>& args, Net::Common::IConnection& connection);
};

}  // namespace Net::Udp::Client
