/*
 * Accepts TCP connections and runs one key exchange on each, within a limit on how many run at
 * once and how long each may take. Start binds, listens, launches the watchdog thread and posts
 * the first accept; after that, each completed accept posts the next. The list of exchanges is
 * shared by the accept callback, the exchanges' own completion callbacks and the watchdog, all
 * under m_ExchangeLock. Readers are aborted and stopped with that lock released, since a
 * completion callback takes it too. Stop undoes this in a fixed order, handler first.
 */
#include "network/Net/Tcp/Server/TCPServer.h"

#include <algorithm>

#include "host/base/Format.h"
#include "host/base/Log.h"
#include "network/Crypto/RsaExtention.h"
#include "network/Crypto/RsaKey.h"
#include "network/Helper/SettingsSlot.h"
#include "network/Net/Common/CPack.h"
#include "network/Net/Common/NetException.h"
#include "network/Net/Common/RsaKeyText.h"
#include "network/Net/Tcp/Common/IOCPConn.h"

namespace Net::Tcp::Server {

namespace {
Helper::SettingsSlot<TCPServerSettings> g_settings;
}  // namespace

void TCPServer::SetSettings(TCPServerSettings settings) { g_settings.Set(std::move(settings)); }

TCPServerSettings TCPServer::Settings() { return g_settings.Get(); }

TCPServer::TCPServer(Net::Common::IHandlerServer* handler, int port, std::string_view rsaKey)
    : TCPServer(handler, Host::IpAddress(), port, rsaKey) {}

TCPServer::TCPServer(Net::Common::IHandlerServer* handler, const Host::IpAddress& address, int port,
                     std::string_view rsaKey)
    : m_Handler(handler), m_EndPoint{address, port}, m_Pack(std::make_shared<Net::Common::CPack>()) {
    m_RsaKey = rsaKey.empty() ? DefaultRsaKey() : std::string(rsaKey);
    // The key text is never part of the message.
    if (!Net::Common::IsKeyPairText(m_RsaKey)) throw Net::Common::NetException("RasKey error ");
    Crypto::RsaKey key;
    Crypto::RsaExtention::fromXmlString(key, m_RsaKey);
    // Modulus length in bytes, so a 2048-bit key gives 256; every exchange gets it as its maximum
    // length.
    m_MaxLength = static_cast<int>(key.ExportParameters(false).Modulus.size());
    m_Socket = Host::Socket::Create(address.Family(), Host::SocketType::Stream);
}

TCPServer::~TCPServer() { Stop(); }

void TCPServer::SetPack(std::shared_ptr<Net::Common::IPack> pack) {
    if (m_Running) {
        Host::Log::Error("Please set before start.");
        return;
    }
    if (pack) m_Pack = std::move(pack);
}

Host::IpEndPoint TCPServer::EndPoint() const {
    // The bound end point carries the real port when 0 was asked for. Stop may close the socket
    // between the check and the call; the exception then falls back to the configured end point.
    if (m_Running) {
        try {
            return m_Socket->LocalEndPoint();
        } catch (const Host::SocketException&) {
        }
    }
    return m_EndPoint;
}

int TCPServer::PendingExchanges() const {
    std::lock_guard lock(m_ExchangeLock);
    // Entries marked done stay in the list until the watchdog erases them, so the list's size
    // would count too many.
    return static_cast<int>(std::count_if(m_Exchanges.begin(), m_Exchanges.end(), [](const Exchange& e) { return !e.done; }));
}

void TCPServer::Start(int backlog, std::uint8_t cccFlag) {
    if (m_Running) return;
    m_CCCFlag = cccFlag;
    m_Socket->Bind(m_EndPoint);
    m_Socket->Listen(backlog);
    // Set only after Bind and Listen succeeded, so a throw leaves Start callable again, and before
    // Accept, because ProcessAccept closes whatever arrives while this is false.
    m_Running = true;
    const Host::IpEndPoint local = m_Socket->LocalEndPoint();
    Host::Log::Info(
        Host::Format("TCP server start {0}:{1}, backlog: {2}", local.address.ToString(), local.port, backlog));
    m_Watchdog.Start([this](std::stop_token stop) { Watch(stop); });
    Accept();
}

void TCPServer::Accept() {
    m_Socket->BeginAccept(
        [this](std::shared_ptr<Host::Socket> socket, Host::SocketError error) { ProcessAccept(std::move(socket), error); },
        "TCPServerAccept");
}

void TCPServer::ProcessAccept(std::shared_ptr<Host::Socket> socket, Host::SocketError error) {
    if (!m_Running) {
        Net::Tcp::Common::IOCPConn::Close(socket);
        return;
    }
    if (error != Host::SocketError::Success || !socket) {
        // An aborted accept ends the chain without a log line; any other error is logged and the
        // next accept is still posted.
        if (error != Host::SocketError::OperationAborted) Host::Log::Error(Host::SocketErrorName(error));
        if (m_Running && error != Host::SocketError::OperationAborted) Accept();
        return;
    }
    try {
        // Frames leave in small pieces: held back for acknowledgements, each would wait for the
        // peer's delayed one.
        socket->SetNoDelay(true);
        const Host::IpEndPoint peer = socket->RemoteEndPoint();
        Host::Log::Info(Host::Format("NetServer ProcessAccept {0}:{1}", peer.address.ToString(), peer.port));
    } catch (const Host::SocketException&) {
    }
    const TCPServerSettings settings = Settings();
    // Only this method adds entries and the next accept is posted at its end, so the count can
    // only fall between this check and the insertion. With a limit of 64, the accept that finds 64
    // under way is closed.
    if (PendingExchanges() >= settings.maxPendingExchanges) {
        Host::Log::Error(Host::Format("Too many key exchanges at once: {0}", settings.maxPendingExchanges));
        Net::Tcp::Common::IOCPConn::Close(socket);
    } else {
        // Held from the reader's start until its entry is in the list: a completion on the
        // reader's thread waits here, where it would otherwise find no entry to mark.
        std::lock_guard lock(m_ExchangeLock);
        auto reader = Net::Tcp::Common::AesKeyIVRsa::Start(
            std::move(socket), m_Handler, this, m_RsaKey, m_CCCFlag, m_MaxLength,
            [this](Net::Tcp::Common::AesKeyIVRsa& done) {
                std::lock_guard inner(m_ExchangeLock);
                for (auto& e : m_Exchanges)
                    if (e.reader.get() == &done) e.done = true;
            });
        m_Exchanges.push_back({std::move(reader), std::chrono::steady_clock::now(), false});
    }
    Accept();
}

void TCPServer::Watch(std::stop_token stop) {
    while (!stop.stop_requested()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Read on each pass, so a changed time-out also applies to exchanges already under way.
        const auto deadline = Settings().handshakeTimeout;
        const auto now = std::chrono::steady_clock::now();
        std::vector<std::shared_ptr<Net::Tcp::Common::AesKeyIVRsa>> late;
        std::vector<std::shared_ptr<Net::Tcp::Common::AesKeyIVRsa>> finished;
        {
            std::lock_guard lock(m_ExchangeLock);
            for (auto it = m_Exchanges.begin(); it != m_Exchanges.end();) {
                // The flag alone is not enough: it is set from inside the reader's own callback,
                // which may still be running.
                if (it->done && it->reader->Finished()) {
                    finished.push_back(std::move(it->reader));
                    it = m_Exchanges.erase(it);
                    continue;
                }
                if (!it->done && now - it->started > deadline) {
                    // Marking it here reports and aborts a late exchange once and frees its place
                    // under the limit; the entry itself stays until its reader has finished.
                    it->done = true;
                    late.push_back(it->reader);
                }
                ++it;
            }
        }
        for (auto& reader : late) {
            Host::Log::Error("Key exchange time out");
            reader->Abort();
        }
        for (auto& reader : finished) reader->Stop();
    }
}

void TCPServer::Stop() {
    // Only the first caller gets past this; a server that never started, or is already stopped,
    // returns at once.
    if (!m_Running.exchange(false)) return;
    // Closed before the exchanges end, so that a keeper such as TCPServerHandler refuses
    // connections still being keyed.
    if (m_Handler) m_Handler->Close();
    m_Socket->Close();
    m_Watchdog.RequestStop();
    // Joined before the list is taken over, so the watchdog no longer works on the entries handled
    // below.
    m_Watchdog.Join();
    std::vector<Exchange> exchanges;
    {
        std::lock_guard lock(m_ExchangeLock);
        exchanges.swap(m_Exchanges);
    }
    for (auto& e : exchanges) {
        e.reader->Abort();
        e.reader->Stop();
    }
}

}  // namespace Net::Tcp::Server
