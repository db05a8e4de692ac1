/*
 * Keeps the peers of a UDP server in a map from "address:port" to connection and handler. The
 * receive thread queues datagrams through OnReceive, pool workers run Process to find or make the
 * connection and feed it, and the tick thread runs Pass to enforce time-outs and call Update.
 * m_SessionLock guards the map, the retired entries and the closed and full marks; m_ArgsLock
 * guards only the spare receive states. Initialize must come before datagrams are accepted, and
 * Close stops the tick and the workers before it closes the connections.
 */
#include "network/Net/Udp/Server/UDPServerHandler.h"

#include <algorithm>
#include <condition_variable>
#include <stdexcept>

#include "host/base/Clock.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "network/Net/Common/BufferManager.h"
#include "network/Net/Udp/Server/UDPServer.h"

namespace Net::Udp::Server {

using Net::Common::IConnection;
using Net::Common::SocketAsyncEventArgs;
using Net::Udp::Common::UDPConnection;

namespace {
// A reset is exactly four zero bytes; five zero bytes, or an empty datagram, are not one.
bool IsReset(std::span<const std::uint8_t> datagram) {
    return datagram.size() == 4 && std::all_of(datagram.begin(), datagram.end(), [](std::uint8_t b) { return b == 0; });
}
}  // namespace

std::shared_ptr<UDPServerHandler> UDPServerHandler::H(HandleConnFunc func) {
    auto keeper = std::make_shared<UDPServerHandler>();
    keeper->m_HandleConnFunc = std::move(func);
    return keeper;
}

UDPServerHandler::~UDPServerHandler() {
    Close();
}

void UDPServerHandler::Initialize(UDPServer& server) {
    // Set before the pool and the tick exist, since both threads' work reads Server.
    Server = &server;
    m_Pool = std::make_unique<Host::ThreadPool>(Workers);
    m_Tick.Start([this](std::stop_token stop) { Tick(stop); });
}

bool UDPServerHandler::Running() const {
    return Server != nullptr && Server->Running();
}

std::size_t UDPServerHandler::Count() const {
    std::lock_guard lock(m_SessionLock);
    return m_Sessions.size();
}

// The returned shared pointer keeps the connection alive even if it is removed from the map once
// the lock is released.
std::shared_ptr<UDPConnection> UDPServerHandler::Session(const std::string& key) const {
    std::lock_guard lock(m_SessionLock);
    auto it = m_Sessions.find(key);
    return it == m_Sessions.end() ? nullptr : it->second.connection;
}

std::unique_ptr<SocketAsyncEventArgs> UDPServerHandler::PopSocketAsyncEventArgs() {
    std::unique_ptr<SocketAsyncEventArgs> args;
    {
        std::lock_guard lock(m_ArgsLock);
        if (!m_SocketAsyncEventArgs.empty()) {
            args = std::move(m_SocketAsyncEventArgs.back());
            m_SocketAsyncEventArgs.pop_back();
        }
    }
    // New states are made only when no spare one is left, so their number follows the peak in use
    // at one time. GiveBack frees the buffer, hence the Alloc on every path here.
    if (!args) args = std::make_unique<SocketAsyncEventArgs>();
    args->SetUserToken(Server);
    Net::Common::BufferManager::Alloc(*args);
    return args;
}

void UDPServerHandler::GiveBack(std::unique_ptr<SocketAsyncEventArgs> args) {
    Net::Common::BufferManager::Free(*args);
    std::lock_guard lock(m_ArgsLock);
    m_SocketAsyncEventArgs.push_back(std::move(args));
}

void UDPServerHandler::OnReceive(std::unique_ptr<SocketAsyncEventArgs> args) {
    // A sender faster than the workers loses datagrams, as a full socket buffer would.
    if (!m_Pool || m_Queued.load() >= MaxQueuedDatagrams) return GiveBack(std::move(args));
    // Counts datagrams being processed as well as those waiting, because the worker lowers it only
    // after giving the state back.
    ++m_Queued;
    // The shared holder makes the lambda copyable although the state is move-only, and lets the
    // refusal path below still reach the state.
    auto held = std::make_shared<std::unique_ptr<SocketAsyncEventArgs>>(std::move(args));
    const bool posted = m_Pool->Post([this, held] {
        try {
            Process(**held);
        } catch (const std::exception& e) {
            // One bad datagram; the next is processed.
            Host::Log::Exception(e);
        }
        GiveBack(std::move(*held));
        --m_Queued;
    });
    if (!posted) {
        --m_Queued;
        GiveBack(std::move(*held));
    }
}

void UDPServerHandler::Process(SocketAsyncEventArgs& args) {
    const Host::IpEndPoint sender = args.RemoteEndPoint();
    const std::string key = sender.address.ToString() + ":" + std::to_string(sender.port);
    const auto datagram = std::span<const std::uint8_t>(args.Buffer().data() + args.Offset(),
                                                        static_cast<std::size_t>(args.BytesTransferred()));
    if (IsReset(datagram)) {
        {
            std::lock_guard lock(m_SessionLock);
            auto it = m_Sessions.find(key);
            if (it != m_Sessions.end()) {
                // This copy keeps the connection alive while its entry is moved out of the map.
                // Remove does nothing if Close has already taken the entry out.
                auto connection = it->second.connection;
                connection->Close();
                Remove(*connection);
            }
        }
        Host::Log::Info(sender.ToString());
        return;
    }
    std::shared_ptr<UDPConnection> connection;
    {
        std::lock_guard lock(m_SessionLock);
        // Tested under the lock that Close takes to set it, so no connection is added once Close
        // has marked the keeper.
        if (m_Closed) return;
        auto it = m_Sessions.find(key);
        if (it != m_Sessions.end()) {
            connection = it->second.connection;
        } else {
            const UDPServerSettings settings = UDPServer::Settings();
            if (static_cast<int>(m_Sessions.size()) >= settings.maxSessions) {
                // Logged once per full spell: with a limit of 4096, the first new sender beyond it
                // is reported and later ones are dropped silently until Remove clears m_Full.
                if (!m_Full) Host::Log::Error(Host::Format("UDP server full: {0} peers", m_Sessions.size()));
                m_Full = true;
                return;
            }
            std::weak_ptr<UDPConnection> weak;
            connection = std::make_shared<UDPConnection>(
                Server->Socket(), sender, Server->Pack(), [this](IConnection& closed) { Remove(closed); },
                Server->RsaKey(),
                [this](UDPConnection& keyed) {
                    // The connection already exists, so the factory handed on returns it and
                    // ignores its arguments. The lookup succeeds because the entry is put in the
                    // map before the first Receive.
                    std::shared_ptr<UDPConnection> self = Session(keyed.Key());
                    return HandleAcceptConnected(
                        [self](Net::Common::IHandlerMessage*, std::function<void(IConnection&)>) { return self; });
                },
                true, Server->CCCFlag());
            connection->Initialize();
            m_Sessions.emplace(key, Entry{connection, nullptr});
        }
    }
    // Outside the session lock, so the map is free for the other worker and the tick meanwhile.
    connection->Receive(datagram, 0, static_cast<int>(datagram.size()));
    Host::Log::Info(sender.ToString());
}

Net::Common::IHandlerMessage* UDPServerHandler::HandleAcceptConnected(const Net::Common::NewConnFunc& newConn) {
    if (!m_HandleConnFunc) return nullptr;
    Net::Common::IHandlerMessage* remembered = nullptr;
    std::shared_ptr<Net::Common::IHandlerMessage> handler;
    // The function given to H supplies the handler twice: as a raw pointer through newConn, which
    // is returned to the connection, and as the shared owner in `handler`. The owner is stored in
    // the entry so that the raw pointer stays valid as long as the entry lives.
    auto connection = m_HandleConnFunc(
        [&](Net::Common::IHandlerMessage* h) {
            remembered = h;
            return newConn(h, [this](IConnection& c) { Remove(c); });
        },
        handler);
    std::lock_guard lock(m_SessionLock);
    for (auto& [key, entry] : m_Sessions)
        if (connection && entry.connection.get() == connection.get()) entry.handler = handler;
    return remembered;
}

void UDPServerHandler::Remove(IConnection& connection) {
    std::lock_guard lock(m_SessionLock);
    // Matched by object, not by key, so a late removal by an old connection cannot drop a newer
    // one from the same address and port.
    auto it = std::find_if(m_Sessions.begin(), m_Sessions.end(),
                           [&](const auto& kv) { return kv.second.connection.get() == &connection; });
    if (it == m_Sessions.end()) return;
    m_Retired.push_back(std::move(it->second));
    m_Sessions.erase(it);
    m_Full = false;
}

void UDPServerHandler::Add(std::shared_ptr<IConnection>) {
    throw std::logic_error("UDPServerHandler.Add is not implemented");
}

void UDPServerHandler::Tick(std::stop_token stop) {
    std::mutex sleepLock;
    std::condition_variable_any sleep;
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(sleepLock);
            // The predicate is never true, so the wait ends after 10 ms or as soon as a stop is
            // requested.
            sleep.wait_for(lock, stop, std::chrono::milliseconds(10), [] { return false; });
        }
        if (stop.stop_requested()) break;
        try {
            if (Running()) Pass();
        } catch (const std::exception& e) {
            // A handler's failure costs one pass, not the tick.
            Host::Log::Exception(e);
        }
    }
}

void UDPServerHandler::Pass() {
    // Declared before the lock, so it is destroyed after the lock is released, and the last
    // references to retired handlers go without the lock held.
    std::vector<Entry> retired;
    std::lock_guard lock(m_SessionLock);
    retired.swap(m_Retired);
    // A copy of the list, since Close and Update may remove entries from m_Sessions, which would
    // break a loop running over the map itself.
    std::vector<std::shared_ptr<UDPConnection>> connections;
    connections.reserve(m_Sessions.size());
    for (const auto& [key, entry] : m_Sessions) connections.push_back(entry.connection);
    const UDPServerSettings settings = UDPServer::Settings();
    const std::int64_t now = Host::Clock::MonotonicMilliseconds();
    for (const auto& connection : connections) {
        if (connection->Closed()) continue;
        // The limit itself still passes: with 10000 ms, a peer created at 1000 survives a pass at
        // 11000 and is closed at 11001.
        if (!connection->Keyed() && now - connection->CreatedAt() > settings.handshakeTimeout.count()) {
            Host::Log::Error(Host::Format("Key exchange time out {0}", connection->Key()));
            connection->Close();
            continue;
        }
        if (now - connection->LastReceiveAt() > settings.idleTimeout.count()) {
            Host::Log::Info(Host::Format("Idle peer dropped {0}", connection->Key()));
            connection->Close();
            continue;
        }
        connection->Update();
    }
}

// Runs more than once, as the server's Stop and destructor and the keeper's own destructor each
// call it. The mark goes first, then the threads end, so the list copied below can gain no further
// connection.
void UDPServerHandler::Close() {
    {
        std::lock_guard lock(m_SessionLock);
        m_Closed = true;
    }
    m_Tick.RequestStop();
    m_Tick.Join();
    if (m_Pool) m_Pool->Shutdown();
    std::vector<std::shared_ptr<UDPConnection>> connections;
    {
        std::lock_guard lock(m_SessionLock);
        for (const auto& [key, entry] : m_Sessions) connections.push_back(entry.connection);
    }
    // Each close removes its entry, keeping its handler until the keeper goes.
    for (const auto& connection : connections) connection->Close();
}

}  // namespace Net::Udp::Server
