// Net::Udp::Server::UDPServerHandler: the package's keeper of a UDP server's peers: one
// UDPConnection per sender address and port, made by its first datagram that is not a reset,
// dropped by a reset from it, an idle or unkeyed peer past its time-out, or its own failure. Datagrams
// are processed on a pool of the keeper's own; a tick thread ("UDPServerTick") steps every
// connection about every 10 ms, one at a time, which is where their handlers are called. Any
// thread; Close stops both and drops every connection.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/base/ThreadPool.h"
#include "host/base/Threads.h"
#include "network/Net/Udp/Common/UDPConnection.h"
#include "network/Net/Udp/Server/IUDPHandlerServer.h"

namespace Net::Udp::Server {

class UDPServerHandler : public IUDPHandlerServer {
public:
    using MakeConnection = Net::Common::MakeConnection;
    using HandleConnFunc = Net::Common::HandleConnFunc;
    // Workers that process datagrams.
    static constexpr int Workers = 2;
    // Datagrams waiting for a worker; more are dropped.
    static constexpr int MaxQueuedDatagrams = 1024;

    static std::shared_ptr<UDPServerHandler> H(HandleConnFunc func);
    // A new handler of type T (constructed without arguments) for every connection.
    template <typename T>
    static std::shared_ptr<UDPServerHandler> H() {
        return H(Net::Common::HandlerOfType<T>());
    }

    ~UDPServerHandler() override;

    void Initialize(UDPServer& server) override;
    std::unique_ptr<Net::Common::SocketAsyncEventArgs> PopSocketAsyncEventArgs() override;
    void OnReceive(std::unique_ptr<Net::Common::SocketAsyncEventArgs> args) override;

    bool Running() const;
    // Stops the tick and the workers and drops every connection (their handlers hear nothing, as
    // a UDP connection tells its handler only of its start and its packets).
    void Close() override;
    // Not a way in for UDP connections: throws std::logic_error.
    void Add(std::shared_ptr<Net::Common::IConnection> connection) override;
    void Remove(Net::Common::IConnection& connection) override;
    Net::Common::IHandlerMessage* HandleAcceptConnected(const Net::Common::NewConnFunc& newConn) override;

    // Connections held.
    std::size_t Count() const;
    // The connection of "address:port", or none (tests).
    std::shared_ptr<Net::Udp::Common::UDPConnection> Session(const std::string& key) const;

private:
    struct Entry {
        std::shared_ptr<Net::Udp::Common::UDPConnection> connection;
        std::shared_ptr<Net::Common::IHandlerMessage> handler;
    };
    void Process(Net::Common::SocketAsyncEventArgs& args);
    void GiveBack(std::unique_ptr<Net::Common::SocketAsyncEventArgs> args);
    void Tick(std::stop_token stop);
    void Pass();

    HandleConnFunc m_HandleConnFunc;
    UDPServer* Server = nullptr;
    // Re-entrant: a connection removes itself from inside its own Update, under the tick's hold.
    mutable std::recursive_mutex m_SessionLock;
    std::map<std::string, Entry> m_Sessions;
    // Entries removed during a pass: their handlers may still be on the stack, so they go at the
    // start of the next one.
    std::vector<Entry> m_Retired;
    bool m_Full = false;
    bool m_Closed = false;

    std::mutex m_ArgsLock;
    std::vector<std::unique_ptr<Net::Common::SocketAsyncEventArgs>> m_SocketAsyncEventArgs;
    std::atomic<int> m_Queued{0};
    std::unique_ptr<Host::ThreadPool> m_Pool;
    Host::Thread m_Tick{"UDPServerTick"};
};

}  // namespace Net::Udp::Server
