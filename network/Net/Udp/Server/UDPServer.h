// Net::Udp::Server::UDPServer: the package's server over UDP: one datagram socket for every peer,
// read by a receive thread ("UDPServerReceive") that hands each datagram to its keeper, which
// keeps one UDPConnection per peer address and port. Start and Stop from the owner's thread; Stop
// joins the receive thread and closes the keeper.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/base/Threads.h"
#include "host/net/Socket.h"
#include "network/Net/Common/IServer.h"
#include "network/Net/Udp/Server/IUDPHandlerServer.h"

namespace Net::Udp::Server {

// What a deployment sets; no key pair is built in.
struct UDPServerSettings {
    // The key pair taken when a server is given none (XML key form with all eight elements).
    std::string defaultRsaKey;
    // Peers held at once; datagrams of further new senders are dropped.
    int maxSessions = 4096;
    // A peer that sends nothing for this long is dropped.
    std::chrono::milliseconds idleTimeout{120000};
    // Longest time from a peer's first datagram to the end of its key exchange.
    std::chrono::milliseconds handshakeTimeout{10000};
};

class UDPServer : public Net::Common::IServer {
public:
    static void SetSettings(UDPServerSettings settings);
    static UDPServerSettings Settings();
    static std::string DefaultRsaKey() { return Settings().defaultRsaKey; }

    // Throws NetException "RasKey error " when the key (or the default, for an empty one) is not a
    // key pair. The IPv4 wildcard address when none is given. `handler` is borrowed and outlives
    // the server; it is initialized with this server and closed when the server stops or goes.
    UDPServer(IUDPHandlerServer* handler, int port, std::string_view rsaKey = {});
    UDPServer(IUDPHandlerServer* handler, const Host::IpAddress& address, int port, std::string_view rsaKey = {});
    ~UDPServer() override;

    // While running, logs "Please set before start." and keeps the codec.
    void SetPack(std::shared_ptr<Net::Common::IPack> pack);
    // Nothing when running. A bind failure propagates, leaving it stopped. The backlog serves only
    // the log line.
    void Start() override { Start(1024, 224); }
    void Start(int backlog) { Start(backlog, 224); }
    void Start(int backlog, std::uint8_t cccFlag);
    // Stops receiving, closes the keeper and the socket.
    void Stop() override;
    // Shuts the socket down and closes it: receiving ends and the server stops running.
    void Restart();

    Net::Common::IHandlerServer* Handler() const override { return m_SessionMgr; }
    // False again once a receive fails for good.
    bool Running() const override { return m_Running.load(); }
    // The bound end point once started.
    Host::IpEndPoint EndPoint() const override;
    Net::Common::IPack* Pack() const override { return m_Pack.get(); }
    std::uint8_t CCCFlag() const { return m_CCCFlag.load(); }
    // Never logged.
    const std::string& RsaKey() const { return m_RsaKey; }
    const std::shared_ptr<Host::Socket>& Socket() const { return m_Socket; }

private:
    void ReceiveLoop(std::stop_token stop);

    IUDPHandlerServer* m_SessionMgr;
    Host::IpEndPoint m_EndPoint;
    std::string m_RsaKey;
    std::shared_ptr<Net::Common::IPack> m_Pack;
    std::shared_ptr<Host::Socket> m_Socket;
    std::atomic<bool> m_Started{false};
    std::atomic<bool> m_Running{false};
    std::atomic<std::uint8_t> m_CCCFlag{224};
    Host::Thread m_Receive{"UDPServerReceive"};
};

}  // namespace Net::Udp::Server
