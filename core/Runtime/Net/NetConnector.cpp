/*
 * Carries one server connection between two sides: the main thread asks for connects, sends and
 * disconnects, and the client's network threads call the Handle slots. Those slots change the
 * atomic connection state at once but post events to the main-thread queue, so subscribers see
 * state that has already moved on. A received payload loses its flag byte in place or is inflated
 * through a scratch buffer, then goes to NetMsgMgr; a refusal there closes the connection.
 * Settings and the last address are shared by all connectors under one lock.
 */
#include "core/Runtime/Net/NetConnector.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "core/Runtime/Net/NetMsgMgr.h"
#include "core/Runtime/Net/QorPack.h"
#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/routine/MainThreadQueue.h"
#include "network/Net/Common/IConnection.h"
#include "network/Net/Common/MemoryStreamPool.h"

namespace Qor {

using Net::Common::MemoryStreamPool;

namespace {
std::mutex g_settingsLock;
NetConnectorSettings g_settings;
std::string g_lastConnectAddress;

void Info(std::string_view text, std::string_view member) {
    if (D* d = D::I()) DExtensions::Log(*d, text, member);
}
}  // namespace

// A change reaches live connectors too: the key is read at the next ConnectToServer, the inflate
// limit at the next compressed payload.
void NetConnector::SetSettings(NetConnectorSettings settings) {
    std::lock_guard lock(g_settingsLock);
    g_settings = std::move(settings);
}

NetConnectorSettings NetConnector::Settings() {
    std::lock_guard lock(g_settingsLock);
    return g_settings;
}

std::string NetConnector::PubKey() {
    return Settings().pubKey;
}

std::string NetConnector::LastConnectAddress() {
    std::lock_guard lock(g_settingsLock);
    return g_lastConnectAddress;
}

// The client is attached here and not in the constructor, so a connector built by the constructor
// alone has a null m_Client, which only the destructor checks for. Shared ownership also matters
// to Post, whose weak reference would otherwise be empty and drop every step.
std::shared_ptr<NetConnector> NetConnector::Create(std::string name) {
    auto connector = std::make_shared<NetConnector>(std::move(name));
    connector->m_Client = Net::Tcp::Client::TCPClient::Create(connector.get());
    connector->m_Client->SetPack(std::make_shared<QorPack>());
    return connector;
}

struct NetConnector::Inflater {
    Inflater() {
        if (inflateInit(&z) != Z_OK) throw std::runtime_error("inflate could not start");
    }
    ~Inflater() { inflateEnd(&z); }
    // zlib's internal state points back at its z_stream, so a copied or moved one would not work.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    z_stream z{};
};

NetConnector::NetConnector(std::string name) : m_Name(std::move(name)), m_TempBuff(MAX_MSG_SIZE) {}

NetConnector::~NetConnector() {
    // The client borrows this connector as its handler: it must be closed (its threads done with
    // the handler) before the connector goes.
    if (m_Client) m_Client->Close();
}

bool NetConnector::ConnectToServer(std::string_view address, int port) {
    try {
        m_Client->Connect(address, port, PubKey(), ConnectTimeoutSeconds);
        {
            // The lock is taken only after Connect returns: PubKey() locks the same non-recursive
            // mutex, so holding it across that call would deadlock.
            std::lock_guard lock(g_settingsLock);
            g_lastConnectAddress = m_Client->RemoteEndPoint().address.ToString();
        }
        m_IsConnecting = true;
        return true;
    } catch (const std::exception& e) {
        m_IsConnecting = false;
        OnConnectResult.Raise(Host::SocketError::NotConnected);
        if (D* d = D::I())
            DExtensions::Warning(*d, Host::Format("发起服务器连接失败, Exception: {0}", e.what()), "ConnectToServer");
        return false;
    }
}

// The shared pointer keeps the connection alive while the caller uses it, even if a network thread
// clears m_Connection meanwhile. The result can be null, so callers test it.
std::shared_ptr<Net::Common::IConnection> NetConnector::Connection() const {
    if (m_Connection.load() == nullptr) return nullptr;
    return m_Client->Connection();
}

void NetConnector::DisconnectFromServer() {
    // Must come before m_Connection is cleared, because Connection() returns null from then on and
    // nothing would be closed.
    if (auto connection = Connection()) connection->Close();
    m_Connection = nullptr;
    m_IsConnecting = false;
    Info("[NetConnector] DisconnectFromServer", "DisconnectFromServer");
    Info("Socket 连接已断开", "DisconnectFromServer");
}

bool NetConnector::SendToServer(std::span<const std::uint8_t> bytes, int length) {
    if (auto connection = Connection()) {
        connection->Send(bytes, 0, length);
        return true;
    }
    D::Error("Failed to send message: server not connected.");
    return false;
}

void NetConnector::RegisterConnectResult(const void* owner, ResultCallback callback) {
    OnConnectResult.Add(owner, std::move(callback));
}

void NetConnector::RegisterDisconnected(const void* owner, ResultCallback callback) {
    OnDisconnected.Add(owner, std::move(callback));
}

bool NetConnector::IsConnected() const {
    return m_Connection.load() != nullptr;
}

std::size_t NetConnector::TempBuffSize() const {
    std::lock_guard lock(m_BuffLock);
    return m_TempBuff.size();
}

void NetConnector::Post(std::function<void(NetConnector&)> step) {
    // Only a weak reference is queued, so a waiting step does not prolong the connector's life; if
    // the connector is gone by that frame, the step is dropped.
    Host::MainThreadQueue::Post([weak = weak_from_this(), step = std::move(step)] {
        if (auto self = weak.lock()) step(*self);
    });
}

void NetConnector::HandleInitialize(Net::Common::IConnection& connection) {
    m_Connection = &connection;
}

void NetConnector::HandleConnected(bool connected) {
    m_IsConnecting = false;
    const auto code = connected ? Host::SocketError::Success : Host::SocketError::NotConnected;
    Post([code](NetConnector& self) { self.OnConnectResult.Raise(code); });
}

void NetConnector::HandleDisconnected() {
    m_Connection = nullptr;
    m_IsConnecting = false;
    Post([](NetConnector& self) {
        Info("[NetConnector] HandleDisconnected", "HandleDisconnected");
        self.OnDisconnected.Raise(Host::SocketError::Disconnecting);
    });
}

// Clears the same state as HandleDisconnected but raises no event, only a log line.
void NetConnector::HandleClose() {
    m_Connection = nullptr;
    m_IsConnecting = false;
    Post([](NetConnector&) { Info("[NetConnector] HandleClose", "HandleClose"); });
}

std::size_t NetConnector::Inflate(std::span<const std::uint8_t> data) {
    std::size_t cap = 0;
    {
        // Taken while Unwrap already holds m_BuffLock. Code holding the settings lock must
        // therefore never wait for the buffer lock.
        std::lock_guard lock(g_settingsLock);
        cap = g_settings.maxInflateSize;
    }
    // The reset also wipes what a damaged payload left behind, so one failure does not spoil the
    // next message. If the constructor throws, m_Inflater stays null and the next payload tries
    // again.
    if (!m_Inflater)
        m_Inflater = std::make_unique<Inflater>();
    else if (inflateReset(&m_Inflater->z) != Z_OK)
        throw std::runtime_error("inflate could not restart");
    z_stream& z = m_Inflater->z;
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    std::size_t count = 0;
    for (bool ended = false; !ended;) {
        // Set anew on each pass, since the resize below may move the buffer.
        z.next_out = m_TempBuff.data() + count;
        z.avail_out = static_cast<uInt>(m_TempBuff.size() - count);
        // Z_OK with all input used is not yet an error: the next call makes no progress, returns
        // Z_BUF_ERROR and is reported as a cut-off stream. A payload of the flag byte alone ends
        // the same way.
        const int ret = inflate(&z, Z_NO_FLUSH);
        count = m_TempBuff.size() - z.avail_out;
        if (ret == Z_STREAM_END)
            ended = true;
        else if (ret == Z_BUF_ERROR && z.avail_in == 0)
            throw std::runtime_error("unexpected end of the zlib stream");
        else if (ret != Z_OK && ret != Z_BUF_ERROR)
            throw std::runtime_error(z.msg ? z.msg : "damaged zlib stream");
        if (count > cap) throw std::runtime_error(Host::Format("inflated message over {0} bytes", cap));
        // A full buffer doubles, also when the stream ended right at its end; past the cap it
        // grows only by the one byte that tells an over-long message.
        if (count == m_TempBuff.size()) m_TempBuff.resize(std::min(m_TempBuff.size() * 2, cap + 1));
    }
    return count;
}

bool NetConnector::Unwrap(Net::Common::PooledMemoryStream& stream) {
    const std::size_t length = stream.Length();
    std::uint8_t* buffer = stream.GetBuffer();
    // Held until the stream has been rewritten, because m_TempBuff is the source of that copy.
    std::unique_lock lock(m_BuffLock);
    try {
        // The compressed input lies in the stream's own buffer, so inflating goes to the scratch
        // buffer first. The stream is emptied only after this succeeds; a throw leaves it
        // untouched.
        const std::size_t count = Inflate({buffer + 1, length - 1});
        stream.SetLength(0);
        stream.SetPosition(0);
        stream.Write({m_TempBuff.data(), count});
        stream.SetPosition(0);
        return true;
    } catch (const std::exception& e) {
        // Released first so that building the stack trace and logging do not hold up other users
        // of the buffer.
        lock.unlock();
        const auto caught = Host::CaughtException::Of(std::current_exception(), Host::WithStackTrace{});
        D::Error("uncompress failed " + std::string(e.what()) + "\n " + caught.stackTrace);
        return false;
    }
}

void NetConnector::Handle(std::shared_ptr<Net::Common::PooledMemoryStream> stream) {
    // The common payload, a message behind the flag 0, goes to the queue here; the rest out of line.
    if (stream && stream->Length() != 0 && stream->GetBuffer()[0] == static_cast<std::uint8_t>(NetFlag::None))
        [[likely]] {
        // The flag goes; the message stays where it is.
        stream->DropFront(1);
        stream->SetPosition(0);
        // A refused stream has already gone back to the pool inside AddMsg, so it must not be
        // released again here.
        if (!NetMsgMgr::AddMsg(std::move(stream))) [[unlikely]]
            OnQueueFull();
        return;
    }
    HandleFlagged(std::move(stream));
}

void NetConnector::HandleFlagged(std::shared_ptr<Net::Common::PooledMemoryStream>&& stream) {
    if (!stream) return;
    if (stream->Length() == 0) {
        // A payload carries at least its flag byte.
        D::Error("[NetConnector] empty payload dropped");
        MemoryStreamPool::Release(stream);
        return;
    }
    // Unwrap runs only for flag 1. A payload with another flag, say 2, is queued whole with its
    // flag byte.
    if (stream->GetBuffer()[0] == static_cast<std::uint8_t>(NetFlag::Compress) && !Unwrap(*stream)) {
        MemoryStreamPool::Release(stream);
        return;
    }
    if (!NetMsgMgr::AddMsg(std::move(stream))) OnQueueFull();
}

void NetConnector::OnQueueFull() {
    // A full queue means the main thread does not keep up: the connection cannot go on.
    if (auto connection = Connection()) connection->Close();
}

}  // namespace Qor
