// Net::Udp::Client::UDPClient: the package's client over UDP, one attempt at a time: it binds a
// datagram socket to the server, resets its peer's connection with four zero bytes, and runs one
// UDPConnection fed by a receive thread ("UDPClientReceive") and stepped every 10 ms by a tick
// thread ("UDPClientTick"), where the handler is called. Connect and Close from the owner's thread
// (or from a handler); Close joins both threads.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <string_view>

#include "host/net/Socket.h"
#include "network/Net/Common/IClient.h"
#include "network/Net/Udp/Common/UDPConnection.h"

namespace Net::Udp::Client {

// What a deployment sets; no key is built in.
struct UDPClientSettings {
    // The server's public key taken when Connect is given none (XML key form).
    std::string defaultRsaPub;
    // Longest time from the connect to the end of the key exchange.
    std::chrono::milliseconds handshakeTimeout{10000};
};

class UDPClient : public Net::Common::IClient, public std::enable_shared_from_this<UDPClient> {
public:
    using Semaphore = std::counting_semaphore<>;
    // The datagram that resets the server's connection for this address and port.
    static constexpr std::uint8_t ResetDatagram[4] = {0, 0, 0, 0};

    static void SetSettings(UDPClientSettings settings);
    static UDPClientSettings Settings();

    // `handler` is borrowed and must outlive the client's last close.
    static std::shared_ptr<UDPClient> Create(Net::Common::IHandlerMessage* handler);
    // Makes and owns a handler of type T (constructed without arguments).
    template <typename T>
    static std::shared_ptr<UDPClient> Create() {
        auto handler = std::make_shared<T>();
        auto client = Create(handler.get());
        client->m_OwnedHandler = handler;
        return client;
    }
    explicit UDPClient(Net::Common::IHandlerMessage* handler);
    ~UDPClient() override;

    // While an attempt exists, logs "Please set before connect." and keeps the codec.
    void SetPack(std::shared_ptr<Net::Common::IPack> pack);

    // Throws NetException "Unknown addr = " + address (the name service's first address is taken,
    // unprobed), "RsaPub error " + key; socket failures propagate. The time-out and the
    // asynchronous flag are not used: the socket is bound to the server at once. A key exchange
    // that fails or does not end within the handshake time-out gives the handler
    // HandleConnected(false) and HandleClose.
    std::shared_ptr<Semaphore> Connect(std::string_view address, int port, int timeoutSeconds) override;
    std::shared_ptr<Semaphore> Connect(std::string_view address, int port, std::string_view rsaPub, int timeoutSeconds);
    std::shared_ptr<Semaphore> Connect(std::string_view address, int port, std::string_view rsaPub, bool async,
                                       std::uint8_t cccFlag, int timeoutSeconds);
    void Close() override;

    Net::Common::IHandlerMessage* Handler() const override { return m_Handler; }
    bool Running() const override;
    // From the moment the socket is bound to the server, before the key exchange ends.
    bool Connected() const override;
    Host::IpEndPoint RemoteEndPoint() const override;
    Net::Common::IPack* Pack() const override;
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
    void Fail(const std::shared_ptr<SocketArgs>& args);
    bool IsCurrent(const std::shared_ptr<SocketArgs>& args) const;

    Net::Common::IHandlerMessage* m_Handler;
    std::shared_ptr<Net::Common::IHandlerMessage> m_OwnedHandler;
    mutable std::recursive_mutex m_Lock;
    std::shared_ptr<Net::Common::IPack> m_Pack;
    std::string m_RsaPub;
    std::uint8_t m_CCCFlag = 224;
    Host::IpEndPoint m_RemoteEndPoint;
    std::shared_ptr<SocketArgs> m_SocketArgs;
};

}  // namespace Net::Udp::Client
