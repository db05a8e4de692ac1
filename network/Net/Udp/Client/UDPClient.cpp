/*
 * Runs one connection attempt at a time over a datagram socket. Connect closes the previous
 * attempt, creates a SocketArgs and hands it to ConnectedStep, which sends the reset datagram,
 * builds the UDPConnection and starts the receive and tick threads. Both threads hold the attempt
 * and leave their loops once its IsConnected is false. An attempt ends through its own Close,
 * reached from the client, from a loop or from the connection's close callback; whether keys were
 * agreed decides between a plain close and a failed connect.
 */
#include "network/Net/Udp/Client/UDPClient.h"

#include <condition_variable>

#include "host/base/Clock.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/Threads.h"
#include "network/Helper/NetHelper.h"
#include "network/Helper/SettingsSlot.h"
#include "network/Net/Common/BufferManager.h"
#include "network/Net/Common/NetException.h"

namespace Net::Udp::Client {

using Net::Udp::Common::UDPConnection;

namespace {
Helper::SettingsSlot<UDPClientSettings> g_settings;

void CloseSocket(const std::shared_ptr<Host::Socket>& socket) {
    if (!socket) return;
    socket->Shutdown(Host::SocketShutdown::Both);
    socket->Close();
}
}  // namespace

// One attempt: its socket bound to the server, its connection, and the threads that feed and step
// it.
struct UDPClient::SocketArgs : Net::Common::ClientAttempt {
    std::shared_ptr<Host::Socket> m_Socket;
    // Guarded by `lock`: Close moves it out while the loops may be asking for it.
    std::shared_ptr<UDPConnection> m_Connection;
    // The codec the connection borrows, kept as long as the attempt.
    std::shared_ptr<Net::Common::IPack> pack;
    std::atomic<bool> IsConnected{false};
    std::shared_ptr<Semaphore> m_Semaphore;
    std::int64_t startedAt = Host::Clock::MonotonicMilliseconds();
    std::atomic<bool> closed{false};
    mutable std::mutex lock;
    Host::Thread receive{"UDPClientReceive"};
    Host::Thread tick{"UDPClientTick"};

    bool Open() const override { return IsConnected; }

    // Hands out a shared copy, so a loop can finish its call on the connection even if Close
    // empties the field meanwhile.
    std::shared_ptr<UDPConnection> Connection() const {
        std::lock_guard guard(lock);
        return m_Connection;
    }

    void Release() {
        std::lock_guard guard(lock);
        if (m_Semaphore) m_Semaphore->release();
    }

    // Once: the connection's close callback, then the socket; joins the threads unless called on
    // one of them (that one ends at its next check).
    void Close() override {
        // Cleared before anything else, so both loops see it at their next check, even while the
        // rest of the close is under way.
        IsConnected = false;
        // Closing the connection can lead back here through its callback; the second entry returns
        // at once and neither closes nor joins twice.
        if (closed.exchange(true)) return;
        std::shared_ptr<UDPConnection> connection;
        std::shared_ptr<Host::Socket> socket;
        {
            std::lock_guard guard(lock);
            // Frees a caller still waiting on the semaphore; the reset then makes any later
            // Release do nothing.
            if (m_Semaphore) m_Semaphore->release();
            m_Semaphore.reset();
            // Taken out under the lock but closed after it, because the close callback takes this
            // lock in ConnectionClosed. That method then finds no matching connection and returns,
            // so a close begun here is not reported as a failed connect.
            connection = std::move(m_Connection);
            socket = m_Socket;
        }
        if (connection) connection->Close();
        CloseSocket(socket);
        // Both threads are told to stop before either is joined, so they wind down side by side.
        receive.RequestStop();
        tick.RequestStop();
        receive.Join();
        tick.Join();
    }
};

void UDPClient::SetSettings(UDPClientSettings settings) {
    g_settings.Set(std::move(settings));
}

UDPClientSettings UDPClient::Settings() {
    return g_settings.Get();
}

std::shared_ptr<UDPClient> UDPClient::Create(Net::Common::IHandlerMessage* handler) {
    return std::make_shared<UDPClient>(handler);
}

UDPClient::UDPClient(Net::Common::IHandlerMessage* handler) : NetClientCore(handler) {}

UDPClient::~UDPClient() {
    Close();
}

std::shared_ptr<UDPConnection> UDPClient::Connection() const {
    auto args = Current<SocketArgs>();
    return args ? args->Connection() : nullptr;
}

Host::IpEndPoint UDPClient::LocalEndPoint() const {
    auto args = Current<SocketArgs>();
    // Without a current attempt the result is an empty end point, not an error.
    return args ? args->m_Socket->LocalEndPoint() : Host::IpEndPoint{};
}

std::shared_ptr<UDPClient::Semaphore> UDPClient::Connect(std::string_view address, int port, int timeoutSeconds) {
    return Connect(address, port, {}, true, Helper::NetHelper::DefaultCCCFlag, timeoutSeconds);
}

std::shared_ptr<UDPClient::Semaphore> UDPClient::Connect(std::string_view address, int port, std::string_view rsaPub,
                                                         int timeoutSeconds) {
    return Connect(address, port, rsaPub, true, Helper::NetHelper::DefaultCCCFlag, timeoutSeconds);
}

std::shared_ptr<UDPClient::Semaphore> UDPClient::Connect(std::string_view address, int port, std::string_view rsaPub,
                                                         bool /*async*/, std::uint8_t cccFlag, int /*timeoutSeconds*/) {
    // Resolved before Close, so an address that cannot be used leaves the current attempt running.
    const auto ip = Helper::NetHelper::ParseIpAddressV6(address);
    if (!ip) throw Net::Common::NetException("Unknown addr = " + std::string(address));
    Close();
    // Runs after the old attempt was closed: a key refused here leaves the client with no attempt.
    std::string key = ServerKey(rsaPub, Settings().defaultRsaPub);

    auto semaphore = std::make_shared<Semaphore>(0);
    auto args = std::make_shared<SocketArgs>();
    args->m_Socket = Host::Socket::Create(ip->Family(), Host::SocketType::Dgram);
    args->m_Semaphore = semaphore;
    const Host::IpEndPoint endPoint{*ip, port};
    // Comes before the socket connects, since ConnectedStep asks IsCurrent about this attempt.
    args->pack = Begin(args, std::move(key), cccFlag, endPoint);
    Host::Log::Info(Host::Format("NetClient Connect {0}:{1}", ip->ToString(), port));
    try {
        args->m_Socket->Connect(endPoint);
        ConnectedStep(args);
    } catch (...) {
        // Reached for a failure in ConnectedStep too, when the threads may already run: the
        // attempt is dropped and closed before the caller sees the exception.
        Drop(args.get());
        args->Close();
        throw;
    }
    return semaphore;
}

void UDPClient::ConnectedStep(const std::shared_ptr<SocketArgs>& args) {
    // Wakes the waiter as soon as the socket is bound to the server, so a wake-up does not mean
    // that keys were agreed.
    args->Release();
    if (!IsCurrent(args.get())) return;
    Host::SocketError error = Host::SocketError::Success;
    // Sent before the connection exists, so it leaves ahead of the first packet of the new key
    // exchange.
    args->m_Socket->Send(ResetDatagram, error);

    std::string rsaPub;
    std::uint8_t cccFlag;
    Host::IpEndPoint remote;
    {
        std::lock_guard lock(m_Lock);
        rsaPub = m_RsaPub;
        cccFlag = m_CCCFlag;
        remote = m_RemoteEndPoint;
    }
    std::weak_ptr<UDPClient> weak = weak_from_this();
    // Weak, because the attempt owns the connection and the connection owns this callback; a
    // strong pointer would form a cycle that keeps all of them alive.
    std::weak_ptr<SocketArgs> weakArgs = args;
    Net::Common::IHandlerMessage* handler = m_Handler;
    auto connection = std::make_shared<UDPConnection>(
        args->m_Socket, remote, args->pack.get(),
        [weak, weakArgs](Net::Common::IConnection& closed) {
            auto self = weak.lock();
            auto a = weakArgs.lock();
            if (self && a) self->ConnectionClosed(a, closed);
        },
        rsaPub, [handler](UDPConnection&) { return handler; }, false, cccFlag);
    {
        // Stored before Initialize, so ConnectionClosed recognises the connection if it closes
        // itself there.
        std::lock_guard lock(args->lock);
        args->m_Connection = connection;
    }
    connection->Initialize();
    // Set only after Initialize and before the threads start: no datagram or Update reaches a
    // connection that is not initialized, and the loops do not end at their first check.
    args->IsConnected = true;
    // A failure of a handler's call ends its thread with a line in the log, never silently.
    args->tick.Start([weak, args](std::stop_token stop) {
        try {
            // The locked pointer lives as long as the loop, so the client cannot be destroyed
            // under it. If the client is already gone, the thread ends at once.
            if (auto self = weak.lock()) self->TickLoop(args, stop);
        } catch (const std::exception& e) {
            Host::Log::Exception(e);
        }
    });
    args->receive.Start([weak, args](std::stop_token stop) {
        try {
            if (auto self = weak.lock()) self->ReceiveLoop(args, stop);
        } catch (const std::exception& e) {
            Host::Log::Exception(e);
        }
    });
}

void UDPClient::ReceiveLoop(const std::shared_ptr<SocketArgs>& args, std::stop_token stop) {
    Host::Log::Info("BeginReceive");
    // Borrowed from the pool and pushed back after the loop, whichever break ended it.
    Host::Bytes buffer = Net::Common::BufferManager::Pop();
    const auto socket = args->m_Socket;
    while (!stop.stop_requested() && args->IsConnected) {
        // Waits in slices of 50 ms, so a stop request is noticed within about that time even when
        // the server is silent.
        if (!socket->Poll(std::chrono::milliseconds(50), Host::SelectMode::SelectRead)) continue;
        Host::SocketError error = Host::SocketError::Success;
        const int n = socket->Receive(buffer, error);
        Host::Log::Info("ProcessReceive");
        // Close may have run during the read; an error it caused must not be taken for a failure
        // of the attempt.
        if (!args->IsConnected) break;
        if (n <= 0 || error != Host::SocketError::Success) {
            auto connection = args->Connection();
            // Once keys were agreed a broken read is an ordinary close; before that it counts as a
            // failed connect and goes to Fail.
            if (connection && connection->Keyed()) {
                args->Close();
            } else {
                Host::Log::Error(
                    Host::Format("Receive error before the key exchange ended: {0}", Host::SocketErrorName(error)));
                Fail(args);
            }
            break;
        }
        if (auto connection = args->Connection()) connection->Receive(buffer, 0, n);
    }
    Net::Common::BufferManager::Push(std::move(buffer));
}

void UDPClient::TickLoop(const std::shared_ptr<SocketArgs>& args, std::stop_token stop) {
    // Read once, so a change of settings applies to later attempts only.
    const auto deadline = Settings().handshakeTimeout.count();
    std::mutex sleepLock;
    std::condition_variable_any sleep;
    while (!stop.stop_requested()) {
        if (!args->IsConnected || !IsCurrent(args.get())) break;
        auto connection = args->Connection();
        if (!connection) break;
        // Counted from the creation of the attempt. With a time-out of 5000 ms, an attempt created
        // at 1000 is given up at the first step after 6000 if it still has no keys.
        if (!connection->Keyed() && Host::Clock::MonotonicMilliseconds() - args->startedAt > deadline) {
            KeyExchangeTimedOut(args);
            break;
        }
        connection->Update();
        // Update runs the handler's calls, and one of them may have closed the attempt.
        if (!args->IsConnected) break;
        std::unique_lock lock(sleepLock);
        // The predicate is never true, so the wait ends after 10 ms or as soon as a stop is
        // requested, which keeps Close from waiting out the slice.
        sleep.wait_for(lock, stop, std::chrono::milliseconds(10), [] { return false; });
    }
}

void UDPClient::ConnectionClosed(const std::shared_ptr<SocketArgs>& args, Net::Common::IConnection& connection) {
    {
        // Ignores a late callback from a replaced attempt, or from a connection the attempt has
        // already let go. Both locks are released before Close or Fail, since closing the attempt
        // takes its lock again. The order is the client's lock first, then the attempt's.
        std::lock_guard lock(m_Lock);
        if (m_SocketArgs != args) return;
        std::lock_guard inner(args->lock);
        if (args->m_Connection.get() != &connection) return;
    }
    // A connection that closes itself before its exchange ended is a failed connect.
    if (static_cast<UDPConnection&>(connection).Keyed())
        Close();
    else
        Fail(args);
}

}  // namespace Net::Udp::Client
