/*
 * Drives one connection attempt through three steps: Completion takes the connect result,
 * ConnectedStep sends a fresh key under the server's RSA key and starts a reader for the answer,
 * and KeyedStep builds the TCPConnection on the key received. A watchdog thread limits the connect
 * and then the key exchange. The steps share a SocketArgs and first check that it is still the
 * client's current attempt, so a late callback from a replaced one has no effect on its successor.
 * m_Lock guards the client's fields, waitLock those of the attempt.
 */
#include "network/Net/Tcp/Client/TCPClient.h"

#include <condition_variable>

#include "host/base/Format.h"
#include "host/base/Log.h"
#include "network/Helper/NetHelper.h"
#include "network/Helper/SettingsSlot.h"
#include "network/Net/Common/NetException.h"
#include "network/Net/Tcp/Common/AesKeyIV.h"
#include "network/Net/Tcp/Common/IOCPConn.h"

namespace Net::Tcp::Client {

using Net::Tcp::Common::AesKeyIV;
using Net::Tcp::Common::AesKeyIVAes;
using Net::Tcp::Common::TCPConnection;

namespace {
Helper::SettingsSlot<TCPClientSettings> g_settings;
}  // namespace

// One attempt: its socket, its reader and connection once there, and its watchdog.
struct TCPClient::SocketArgs : Net::Common::ClientAttempt {
    std::shared_ptr<Host::Socket> socket;
    std::shared_ptr<AesKeyIVAes> reader;
    std::shared_ptr<TCPConnection> connection;
    std::atomic<bool> isConnected{false};
    std::shared_ptr<Semaphore> semaphore;
    // Set by whichever of the connect callback and the watchdog arrives first; the other one then
    // backs off.
    std::atomic<bool> connectDone{false};
    std::atomic<bool> keyed{false};
    std::mutex waitLock;
    std::condition_variable_any wake;
    Host::Thread watchdog{"TCPClientConnect"};

    // Passing through waitLock ensures that a waiter which has just found its condition false is
    // already asleep when the notification comes; without it that wake-up could be lost.
    void Notify() {
        { std::lock_guard lock(waitLock); }
        wake.notify_all();
    }

    std::atomic<bool> closed{false};

    bool Open() const override { return isConnected; }

    // Once; a second call (a late completion closing what was given up) returns at once, since
    // the first may be waiting for that very thread.
    void Close() override {
        isConnected = false;
        if (closed.exchange(true)) return;
        std::shared_ptr<TCPConnection> conn;
        std::shared_ptr<AesKeyIVAes> keyReader;
        std::shared_ptr<Host::Socket> sock;
        {
            // The members are moved out under the lock but closed after it is released, because
            // the closing calls can wait for threads that need waitLock themselves.
            std::lock_guard lock(waitLock);
            conn = std::move(connection);
            keyReader = std::move(reader);
            sock = std::move(socket);
            // Frees a caller still waiting for a connect that will now not complete.
            if (semaphore) semaphore->release();
            semaphore.reset();
        }
        if (conn) conn->Close();
        Net::Tcp::Common::IOCPConn::Close(sock);
        if (keyReader) keyReader->Stop();
        watchdog.RequestStop();
        Notify();
        watchdog.Join();
    }
};

void TCPClient::SetSettings(TCPClientSettings settings) { g_settings.Set(std::move(settings)); }

TCPClientSettings TCPClient::Settings() { return g_settings.Get(); }

std::shared_ptr<TCPClient> TCPClient::Create(Net::Common::IHandlerMessage* handler) {
    return std::make_shared<TCPClient>(handler);
}

TCPClient::TCPClient(Net::Common::IHandlerMessage* handler) : NetClientCore(handler) {}

TCPClient::~TCPClient() { Close(); }

std::shared_ptr<Net::Common::IConnection> TCPClient::Connection() const {
    auto args = Current<SocketArgs>();
    if (!args) return nullptr;
    std::lock_guard inner(args->waitLock);
    return args->connection;
}

std::shared_ptr<TCPClient::Semaphore> TCPClient::Connect(std::string_view address, int port, int timeoutSeconds) {
    return Connect(address, port, {}, true, Helper::NetHelper::DefaultCCCFlag, timeoutSeconds);
}

std::shared_ptr<TCPClient::Semaphore> TCPClient::Connect(std::string_view address, int port, std::string_view rsaPub,
                                                         int timeoutSeconds) {
    return Connect(address, port, rsaPub, true, Helper::NetHelper::DefaultCCCFlag, timeoutSeconds);
}

std::shared_ptr<TCPClient::Semaphore> TCPClient::Connect(std::string_view address, int port, std::string_view rsaPub,
                                                         bool async, std::uint8_t cccFlag, int timeoutSeconds) {
    // Parsed before Close, so an unknown address throws and leaves a running connection alone. The
    // key is checked after Close, so a bad key costs the old connection.
    const auto ip = Helper::NetHelper::ParseIpAddressV6(address, port);
    if (!ip) throw Net::Common::NetException("Unknown address: " + std::string(address));
    Close();
    std::string key = ServerKey(rsaPub, Settings().defaultRsaPub);

    auto semaphore = std::make_shared<Semaphore>(0);
    auto args = std::make_shared<SocketArgs>();
    args->socket = Host::Socket::Create(ip->Family(), Host::SocketType::Stream);
    args->socket->SetNoDelay(true);
    args->semaphore = semaphore;
    const Host::IpEndPoint endPoint{*ip, port};
    // Has to precede the connect: Completion and ConnectedStep give up on an attempt that is not
    // the current one.
    Begin(args, std::move(key), cccFlag, endPoint);
    Host::Log::Info(Host::Format("TCP client connecting {0}:{1}", ip->ToString(), port));
    if (!async) {
        // The blocking path ignores timeoutSeconds and lets a connect failure propagate to the
        // caller. ConnectedStep then starts the watchdog for the key exchange alone.
        args->socket->Connect(endPoint);
        args->connectDone = true;
        Host::Log::Info("NetClient Connected");
        ConnectedStep(args);
        return semaphore;
    }
    // The watchdog starts first: a connect that fails at once closes the arguments, watchdog
    // included, on the socket's thread, which must find its handle stored.
    const auto connectTimeout = std::chrono::milliseconds(std::max(0, timeoutSeconds) * 1000);
    if (timeoutSeconds > 0)
        args->watchdog.Start([this, args, connectTimeout](std::stop_token stop) { Watch(args, connectTimeout, stop); });
    // A pending connect does not keep the client alive; if the client is gone when the result
    // arrives, the callback does nothing.
    std::weak_ptr<TCPClient> weak = weak_from_this();
    args->socket->BeginConnect(endPoint, [weak, args](Host::SocketError error) {
        if (auto self = weak.lock()) self->Completion(args, error);
    });
    return semaphore;
}

void TCPClient::Watch(const std::shared_ptr<SocketArgs>& args, std::chrono::milliseconds connectTimeout,
                      std::stop_token stop) {
    std::unique_lock lock(args->waitLock);
    // Zero skips the connect phase, which is how ConnectedStep starts a watchdog once the socket
    // is connected. With 5000 ms the thread first waits up to 5 s for connectDone, then up to
    // handshakeTimeout for keyed.
    if (connectTimeout.count() > 0) {
        args->wake.wait_for(lock, stop, connectTimeout, [&] { return args->connectDone.load(); });
        if (stop.stop_requested()) return;
        // The socket is null once Close has moved it out. If it is already connected, the callback
        // is merely late, so the watchdog goes on to the key exchange phase.
        if (!args->connectDone && args->socket && !args->socket->Connected()) {
            // Completion calls Notify, which locks waitLock again; holding it here would deadlock.
            lock.unlock();
            Host::Log::Info("BeginConnect TimeOut");
            Completion(args, Host::SocketError::TimedOut);
            return;
        }
    }
    // The key exchange has its own deadline from the connect on.
    args->wake.wait_for(lock, stop, Settings().handshakeTimeout, [&] { return args->keyed.load(); });
    if (stop.stop_requested() || args->keyed) return;
    lock.unlock();
    KeyExchangeTimedOut(args);
}

void TCPClient::Completion(const std::shared_ptr<SocketArgs>& args, Host::SocketError error) {
    // The attempt was closed or replaced while connecting. Its own resources are released, and an
    // exception is only logged since no caller is there to catch it.
    if (!IsCurrent(args.get())) {
        try {
            args->Close();
            Host::Log::Info("Close Last Connect");
        } catch (const std::exception& e) {
            Host::Log::Error(std::string("ConnectCallback timeout! exception: ") + e.what());
            Host::Log::Exception(e);
        }
        return;
    }
    // The first result wins. If the watchdog reports TimedOut at 5 s and the socket connects just
    // after, the late success ends here.
    if (args->connectDone.exchange(true)) return;
    args->Notify();
    try {
        // Refused, failed or timed out: one report, whatever the cause.
        if (error != Host::SocketError::Success || !args->socket || !args->socket->Connected())
            throw Host::SocketException(Host::SocketError::TimedOut);
        ConnectedStep(args);
    } catch (const std::exception& e) {
        const auto* socketError = dynamic_cast<const Host::SocketException*>(&e);
        const std::string text = socketError != nullptr
                                     ? Host::Format("SocketException ({0}): {1}", socketError->ErrorCode(), e.what())
                                     : std::string(e.what());
        Host::Log::Error(Host::Format("ConnectCallback exception:  {0}", text));
        Host::Log::Exception(e);
        Fail(args);
    }
}

void TCPClient::ConnectedStep(const std::shared_ptr<SocketArgs>& args) {
    {
        // Waiters wake as soon as TCP is up, before the keys are agreed, so Connection() may still
        // return null at that point.
        std::lock_guard lock(args->waitLock);
        if (args->semaphore) args->semaphore->release();
    }
    if (!IsCurrent(args.get())) return;
    std::string rsaPub;
    {
        // Copied under the lock so that the encryption and the blocking send below run without
        // holding it.
        std::lock_guard lock(m_Lock);
        rsaPub = m_RsaPub;
    }
    // The same key goes to the server under RSA and to the reader, which needs it to decrypt the
    // answer.
    const Host::Bytes key = AesKeyIV::GenKeyIV();
    AesKeyIV::SendAesKeyIVRsa(args->socket, rsaPub, key);
    // The attempt stores the reader and the reader stores these callbacks, so strong pointers here
    // would form a cycle that keeps all of them alive.
    std::weak_ptr<TCPClient> weak = weak_from_this();
    std::weak_ptr<SocketArgs> weakArgs = args;
    auto reader = AesKeyIVAes::Start(
        args->socket, key,
        [weak, weakArgs](const Host::Bytes& connectionKey) {
            auto self = weak.lock();
            auto a = weakArgs.lock();
            if (self && a) self->KeyedStep(a, connectionKey);
        },
        [weak, weakArgs] {
            auto self = weak.lock();
            auto a = weakArgs.lock();
            if (!self || !a) return;
            Host::Log::Error("Key exchange failed");
            self->Fail(a);
        });
    {
        std::lock_guard lock(args->waitLock);
        args->reader = reader;
    }
    // A watchdog started by Connect is still running and moves on to the key exchange by itself;
    // one is started here only after a blocking connect or one without a timeout.
    if (!args->watchdog.IsAlive() && IsCurrent(args.get()))
        args->watchdog.Start([this, args](std::stop_token stop) { Watch(args, std::chrono::milliseconds(0), stop); });
}

void TCPClient::KeyedStep(const std::shared_ptr<SocketArgs>& args, const Host::Bytes& key) {
    std::shared_ptr<TCPConnection> connection;
    {
        std::lock_guard lock(m_Lock);
        // Tested under m_Lock, which stays held until the connection is stored, so a replaced
        // attempt cannot publish one.
        if (m_SocketArgs != args) return;
        std::weak_ptr<TCPClient> weak = weak_from_this();
        connection = std::make_shared<TCPConnection>(
            args->socket, m_Handler, m_Pack.get(),
            [weak](Net::Common::IConnection& closed) {
                auto self = weak.lock();
                if (!self) return;
                bool mine;
                {
                    std::lock_guard inner(self->m_Lock);
                    const auto* current = static_cast<const SocketArgs*>(self->m_SocketArgs.get());
                    // Compares identity, so that an old connection closing late does not take down
                    // the one that followed it.
                    mine = current && current->connection.get() == &closed;
                }
                if (mine) self->Close();
            },
            key, m_CCCFlag);
        // Locks nest in this order, m_Lock then waitLock; taking them the other way round
        // elsewhere could deadlock.
        std::lock_guard inner(args->waitLock);
        args->connection = connection;
        args->isConnected = true;
        args->keyed = true;
    }
    args->Notify();
    // Started last, with both locks released: the close callback locks m_Lock and recognises the
    // connection only once it is stored in the attempt.
    connection->Initialize();
}

}  // namespace Net::Tcp::Client
