// Net::Tcp::Server::TCPServer: the package's server over TCP: it listens on a local address and
// port, accepts connections, runs the server side of the key exchange on each and hands each
// keyed connection to its keeper. Start and Stop from the owner's thread; accepts complete on a
// host thread, exchanges on their own receive threads; Stop joins them all.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Threads.h"
#include "host/net/Socket.h"
#include "network/Net/Common/IServer.h"
#include "network/Net/Tcp/Common/AesKeyIVRsa.h"
#include "network/Net/Tcp/Server/TCPServerHandler.h"

namespace Net::Tcp::Server {

// What a deployment sets; no key pair is built in.
struct TCPServerSettings {
    // The key pair taken when a server is given none (XML key form with all eight elements).
    std::string defaultRsaKey;
    // Key exchanges under way at once; an accept beyond it is closed.
    int maxPendingExchanges = 64;
    // Longest time from accept to the end of the key exchange.
    std::chrono::milliseconds handshakeTimeout{10000};
};

class TCPServer : public Net::Common::IServer {
public:
    static void SetSettings(TCPServerSettings settings);
    static TCPServerSettings Settings();
    static std::string DefaultRsaKey() { return Settings().defaultRsaKey; }

    // Throws NetException "RasKey error " when the key (or the default, for an empty one) is not a
    // key pair. The IPv4 wildcard address when none is given. `handler` is borrowed.
    TCPServer(Net::Common::IHandlerServer* handler, int port, std::string_view rsaKey = {});
    TCPServer(Net::Common::IHandlerServer* handler, const Host::IpAddress& address, int port,
              std::string_view rsaKey = {});
    ~TCPServer() override;

    // While running, logs "Please set before start." and keeps the codec.
    void SetPack(std::shared_ptr<Net::Common::IPack> pack);
    // Nothing when running. Bind or listen failures propagate, leaving it stopped (a retry may
    // follow).
    void Start() override { Start(1024, 224); }
    void Start(int backlog) { Start(backlog, 224); }
    void Start(int backlog, std::uint8_t cccFlag);
    void Stop() override;

    Net::Common::IHandlerServer* Handler() const override { return m_Handler; }
    bool Running() const override { return m_Running.load(); }
    // The bound end point once started.
    Host::IpEndPoint EndPoint() const override;
    Net::Common::IPack* Pack() const override { return m_Pack.get(); }
    std::uint8_t CCCFlag() const { return m_CCCFlag.load(); }
    // Key exchanges under way.
    int PendingExchanges() const;

private:
    struct Exchange {
        std::shared_ptr<Net::Tcp::Common::AesKeyIVRsa> reader;
        std::chrono::steady_clock::time_point started;
        bool done = false;
    };
    void Accept();
    void ProcessAccept(std::shared_ptr<Host::Socket> socket, Host::SocketError error);
    void Watch(std::stop_token stop);

    Net::Common::IHandlerServer* m_Handler;
    Host::IpEndPoint m_EndPoint;
    std::string m_RsaKey;
    int m_MaxLength = 0;
    std::shared_ptr<Net::Common::IPack> m_Pack;
    std::shared_ptr<Host::Socket> m_Socket;
    std::atomic<bool> m_Running{false};
    std::atomic<std::uint8_t> m_CCCFlag{224};
    mutable std::mutex m_ExchangeLock;
    std::vector<Exchange> m_Exchanges;
    Host::Thread m_Watchdog{"TCPServerWatch"};
};

}  // namespace Net::Tcp::Server
