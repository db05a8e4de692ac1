/*
 * Runs the socket side of a UDP server: construction checks the key, makes the socket and
 * introduces the server to its keeper, and Start binds and launches the receive thread. That
 * thread takes a receive state from the keeper, fills it with one datagram and its sender and
 * hands it over through OnReceive. m_Started says that Stop still has work to do, while m_Running
 * says whether datagrams are being read, so a failed receive clears the second and leaves the
 * first.
 */
#include "network/Net/Udp/Server/UDPServer.h"

#include <mutex>

#include "host/base/Format.h"
#include "host/base/Log.h"
#include "network/Helper/SettingsSlot.h"
#include "network/Net/Common/CPack.h"
#include "network/Net/Common/NetException.h"
#include "network/Net/Common/RsaKeyText.h"

namespace Net::Udp::Server {

namespace {
// Shared by every server in the process. The default key is read once, at construction, but the
// keeper reads limits and time-outs afresh, so a change to those reaches running servers.
Helper::SettingsSlot<UDPServerSettings> g_settings;

// What an unconnected datagram socket may report about earlier sends to peers that went away:
// nothing the server's receiving depends on.
bool Transient(Host::SocketError error) {
    return error == Host::SocketError::ConnectionRefused || error == Host::SocketError::ConnectionReset ||
           error == Host::SocketError::WouldBlock || error == Host::SocketError::MessageSize;
}
}  // namespace

void UDPServer::SetSettings(UDPServerSettings settings) {
    g_settings.Set(std::move(settings));
}

UDPServerSettings UDPServer::Settings() {
    return g_settings.Get();
}

UDPServer::UDPServer(IUDPHandlerServer* handler, int port, std::string_view rsaKey)
    : UDPServer(handler, Host::IpAddress(), port, rsaKey) {}

UDPServer::UDPServer(IUDPHandlerServer* handler, const Host::IpAddress& address, int port, std::string_view rsaKey)
    : m_SessionMgr(handler), m_EndPoint{address, port}, m_Pack(std::make_shared<Net::Common::CPack>()) {
    m_RsaKey = rsaKey.empty() ? DefaultRsaKey() : std::string(rsaKey);
    // The key text is never part of the message.
    if (!Net::Common::IsKeyPairText(m_RsaKey)) throw Net::Common::NetException("RasKey error ");
    m_Socket = Host::Socket::Create(address.Family(), Host::SocketType::Dgram);
    // Comes last because the keeper may start threads that call back into this server at once.
    if (m_SessionMgr) m_SessionMgr->Initialize(*this);
}

UDPServer::~UDPServer() {
    Stop();
    // A keeper of a server that never started still ticks: it stops before the server goes.
    if (m_SessionMgr) m_SessionMgr->Close();
}

void UDPServer::SetPack(std::shared_ptr<Net::Common::IPack> pack) {
    if (m_Running) {
        Host::Log::Error("Please set before start.");
        return;
    }
    // A null codec is ignored. Connections are built with the raw pointer from Pack(), so swapping
    // codecs under a running server could leave them holding a destroyed one.
    if (pack) m_Pack = std::move(pack);
}

// With port 0 configured, only the socket knows the port the system picked, so it is asked first;
// if that query throws, the configured end point is returned.
Host::IpEndPoint UDPServer::EndPoint() const {
    if (m_Started) {
        try {
            return m_Socket->LocalEndPoint();
        } catch (const Host::SocketException&) {
        }
    }
    return m_EndPoint;
}

void UDPServer::Start(int backlog, std::uint8_t cccFlag) {
    if (m_Started) return;
    m_CCCFlag = cccFlag;
    // Port-unreachable answers to earlier sends are not receive failures: this system does not
    // report them on an unconnected datagram socket, and the receive loop passes over them.
    m_Socket->Bind(m_EndPoint);
    // Both flags follow Bind, so a bind that throws leaves them false, and both precede the
    // thread, whose loop ends at once when m_Running is false.
    m_Started = true;
    m_Running = true;
    const Host::IpEndPoint local = EndPoint();
    Host::Log::Info(Host::Format("NetServer Start {0}:{1},backlog:{2}", local.address.ToString(), local.port, backlog));
    m_Receive.Start([this](std::stop_token stop) {
        try {
            ReceiveLoop(stop);
        } catch (const std::exception& e) {
            Host::Log::Exception(e);
            m_Running = false;
        }
    });
}

void UDPServer::ReceiveLoop(std::stop_token stop) {
    Host::Log::Info("BeginReceive");
    while (!stop.stop_requested() && m_Running) {
        // The 50 ms limit bounds how long a stop request can go unnoticed on a quiet socket.
        if (!m_Socket->Poll(std::chrono::milliseconds(50), Host::SelectMode::SelectRead)) continue;
        auto args = m_SessionMgr->PopSocketAsyncEventArgs();
        Host::IpEndPoint sender;
        Host::SocketError error = Host::SocketError::Success;
        const int n = m_Socket->ReceiveFrom(
            std::span<std::uint8_t>(args->Buffer().data() + args->Offset(), static_cast<std::size_t>(args->Count())),
            sender, error);
        Host::Log::Info("ProcessReceive");
        // Stop clears m_Running before it closes the socket, so an error caused by that close ends
        // the loop here and is not logged as a failure.
        if (!m_Running) break;
        if (n < 0 && Transient(error)) continue;
        if (n < 0 || error != Host::SocketError::Success) {
            Host::Log::Error(Host::Format("UDP server receive error: {0}", Host::SocketErrorName(error)));
            Host::Log::Info("CloseSocket");
            // m_Started stays set, so a later Stop still joins this thread and closes the keeper.
            m_Running = false;
            m_Socket->Shutdown(Host::SocketShutdown::Both);
            m_Socket->Close();
            break;
        }
        // An empty datagram carries nothing for any connection.
        if (n == 0) continue;
        args->SetRemoteEndPoint(sender);
        args->SetBytesTransferred(n);
        args->SetSocketError(error);
        args->SetLastOperation(Net::Common::SocketAsyncOperation::ReceiveFrom);
        try {
            m_SessionMgr->OnReceive(std::move(args));
        } catch (const std::exception& e) {
            Host::Log::Exception(e);
        }
    }
}

void UDPServer::Stop() {
    // The exchange lets one caller through. The keeper is closed only after the join, because the
    // receive loop calls into it until then.
    if (!m_Started.exchange(false)) return;
    m_Running = false;
    m_Socket->Shutdown(Host::SocketShutdown::Both);
    m_Socket->Close();
    m_Receive.RequestStop();
    m_Receive.Join();
    if (m_SessionMgr) m_SessionMgr->Close();
}

void UDPServer::Restart() {
    m_Socket->Shutdown(Host::SocketShutdown::Both);
    m_Socket->Close();
}

}  // namespace Net::Udp::Server
