/*
 * Turns datagrams into handler calls, and packets into datagrams, around one Kcp instance. Receive
 * only queues; Update feeds the queue to Kcp, appends the messages it yields to m_RcvBuffer and
 * runs either the key exchange or the frame splitter on them. Send encodes under m_SendLock, then
 * hands the frame to Kcp under m_LockKcp, and Kcp writes through Output. Initialize must run
 * before Send. Where both locks are held, m_SendLock is taken first; Update holds neither while it
 * calls the handler.
 */
#include "network/Net/Udp/Common/UDPConnection.h"

#include <algorithm>

#include "host/base/Clock.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "network/Crypto/Rsa.h"
#include "network/Net/Common/DeliverFrame.h"
#include "network/Net/Common/MemoryStreamPool.h"
#include "network/Net/Common/NetException.h"
#include "network/Net/Udp/Common/AesKeyIV.h"
#include "network/Net/Udp/Common/SplitBuffer.h"

namespace Net::Udp::Common {

using Net::Common::NetException;
using Net::Common::PooledStreamScope;

namespace {

// The cut to 32 bits wraps about every 49.7 days, so times from it are compared through Diff, not
// with <.
std::uint32_t KcpClock() {
    return static_cast<std::uint32_t>(Host::Clock::MonotonicMilliseconds());
}

// Right across a wrap while the two lie less than 2^31 ms apart: later 5 and earlier 4294967291
// give 10.
std::int32_t Diff(std::uint32_t later, std::uint32_t earlier) {
    return static_cast<std::int32_t>(later - earlier);
}

// The frame of a payload: its length prefix, the codec's flags and checksum, and room for a codec
// that compresses and so may grow what it cannot shrink.
int FrameBound(int payload) {
    return payload + payload / 255 + 32;
}

}  // namespace

UDPConnection::UDPConnection(std::shared_ptr<Host::Socket> socket, const Host::IpEndPoint& endPoint,
                             Net::Common::IPack* pack, CloseCallback close, std::string rsa, HandlerFunc hfunc,
                             bool server, std::uint8_t cccFlag)
    : m_Socket(std::move(socket)),
      m_EndPoint(endPoint),
      m_Pack(pack),
      m_Key(endPoint.address.ToString() + ":" + std::to_string(endPoint.port)),
      m_Server(server),
      m_CCCFlag(cccFlag),
      m_Rsa(std::move(rsa)),
      m_HFunc(std::move(hfunc)),
      m_Close(std::move(close)),
      m_CreatedAt(Host::Clock::MonotonicMilliseconds()),
      m_LastReceiveAt(m_CreatedAt) {
    m_RcvBuffer.reserve(4096);
}

// Asks a throwaway Kcp with its default MTU, so the answer holds as long as Initialize sets the
// same 1400. With 1376 * 255 = 350880 bytes a message, the loop steps down from 350848 to 349478,
// whose bound is exactly 350880.
int UDPConnection::MaxPayloadSize() const {
    const int message = Kcp(Conv, {}).MaxMessageSize();
    int payload = message - 32;
    while (payload > 0 && FrameBound(payload) > message) --payload;
    return payload;
}

// Called from inside Kcp's own calls, so m_LockKcp is already held; taking it here would deadlock.
void UDPConnection::Output(std::span<const std::uint8_t> datagram) {
    // Datagrams may be lost anyway: a failed write is one more loss, which the protocol repairs.
    Host::SocketError error = Host::SocketError::Success;
    if (m_Server)
        m_Socket->SendTo(datagram, m_EndPoint, error);
    else
        m_Socket->Send(datagram, error);
}

void UDPConnection::Initialize() {
    {
        std::lock_guard lock(m_LockKcp);
        m_Kcp = std::make_unique<Kcp>(Conv, [this](std::span<const std::uint8_t> d) { Output(d); });
        m_Kcp->NoDelay(false, 30, 2, true);
        m_Kcp->SetMtu(1400);
        m_Kcp->WndSize(32, 32);
        m_KcpBuffer.clear();
        m_ConnState = ConnState::Transra;
    }
    if (m_Server) return;
    Host::Bytes key = AesKeyIV::GenKeyIV();
    std::optional<Host::Bytes> wrapped;
    if (!Crypto::Rsa::Encrypt(m_Rsa, key, wrapped) || !wrapped) throw NetException("Rsa Encrypt error");
    {
        std::lock_guard lock(m_LockKcp);
        // The clock starts here, so that the key leaves now rather than at the first tick.
        m_Kcp->Update(KcpClock());
        m_Kcp->Send(*wrapped);
        m_Kcp->Flush();
        m_NextUpdateTime = 0;
    }
    // Serves to unwrap the server's answer; Exchange then replaces it with the server's key.
    m_Kiv = std::move(key);
}

void UDPConnection::Receive(std::span<const std::uint8_t> bytes, int offset, int length) {
    if (offset < 0 || length < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(length) > bytes.size())
        throw std::out_of_range("UDPConnection.Receive");
    if (m_Closed) return;
    m_LastReceiveAt = Host::Clock::MonotonicMilliseconds();
    std::lock_guard lock(m_LockKcp);
    if (m_KcpBuffer.size() >= MaxPendingDatagrams) return;
    m_KcpBuffer.emplace_back(bytes.begin() + offset, bytes.begin() + offset + length);
}

void UDPConnection::Update() {
    std::unique_lock step(m_UpdateLock, std::try_to_lock);
    if (!step || m_Closed) return;
    try {
        std::unique_lock lock(m_LockKcp, std::try_to_lock);
        // Busy with a send: the protocol's work waits one tick rather than holding the tick up.
        if (lock && m_Kcp) {
            // An exception in here is logged and the connection goes on; one from ReceivedData
            // reaches the outer catch, which closes it.
            try {
                for (const Host::Bytes& datagram : m_KcpBuffer) m_Kcp->Input(datagram);
                m_KcpBuffer.clear();
                const std::uint32_t now = KcpClock();
                if (m_NextUpdateTime == 0 || Diff(now, m_NextUpdateTime) >= 0) {
                    m_Kcp->Update(now);
                    m_NextUpdateTime = m_Kcp->Check(now);
                    // 0 is the mark for due at once, set whenever a message was queued, so a real
                    // due time of 0 is moved to 1.
                    if (m_NextUpdateTime == 0) m_NextUpdateTime = 1;
                }
                Host::Bytes message;
                while (m_Kcp->Recv(message)) m_RcvBuffer.insert(m_RcvBuffer.end(), message.begin(), message.end());
            } catch (const std::exception& e) {
                Host::Log::Exception(e);
            }
        }
        // Exchange, and a handler that answers with Send, take m_LockKcp again, and std::mutex is
        // not recursive.
        if (lock) lock.unlock();
        if (m_RcvBuffer.size() > m_RcvRead) ReceivedData();
    } catch (const std::exception& e) {
        Host::Log::Error(e.what());
        Close();
    }
}

void UDPConnection::ReceivedData() {
    if (m_ConnState == ConnState::Transra)
        Exchange();
    else
        Frames();
}

// Both ends finish with the server's key: the server unwraps the client's with RSA and sends its
// own encrypted under it, and the client decrypts that with the key it kept.
void UDPConnection::Exchange() {
    const Host::Bytes message(m_RcvBuffer.begin() + static_cast<std::ptrdiff_t>(m_RcvRead), m_RcvBuffer.end());
    m_RcvBuffer.clear();
    m_RcvRead = 0;
    if (m_Server) {
        std::optional<Host::Bytes> clientKey;
        // The key pair is never part of a message or a log line.
        if (!Crypto::Rsa::Decrypt(m_Rsa, message, clientKey) || !clientKey) throw NetException("Rsa Decrypt Error ");
        if (clientKey->size() != AesKeyIV::KeyIVLen)
            throw NetException(Host::Format("Aes Key IV len error {0}", clientKey->size()));
        Host::Bytes own = AesKeyIV::GenKeyIV();
        PooledStreamScope stream;
        Crypto::AesEncryptor wrap(*clientKey, *clientKey);
        wrap.Encrypt(own, 0, static_cast<int>(own.size()), *stream);
        {
            std::lock_guard lock(m_LockKcp);
            m_Kcp->Send(stream->Data());
            m_NextUpdateTime = 0;
        }
        m_Kiv = std::move(own);
    } else {
        PooledStreamScope stream;
        Crypto::AesDecryptor unwrap(m_Kiv, m_Kiv);
        unwrap.Decrypt(message, *stream);
        if (stream->Length() != static_cast<std::size_t>(AesKeyIV::KeyIVLen))
            throw NetException(Host::Format("Aes Key IV len error {0}", stream->Length()));
        m_Kiv = stream->ToArray();
    }
    m_AesDecryptor.emplace(m_Kiv, m_Kiv);
    m_RecvIdx = 0;
    {
        // Send uses the encryptor and index from other threads; the decryptor needs no such lock,
        // as only the step under m_UpdateLock touches it.
        std::lock_guard lock(m_SendLock);
        m_AesEncryptor.emplace(m_Kiv, m_Kiv);
        m_SendIdx = 0;
    }
    m_ConnState = ConnState::Message;
    Net::Common::IHandlerMessage* handler = m_HFunc ? m_HFunc(*this) : nullptr;
    // Stored before the calls so that Handler answers inside them; m_Closed is looked at because
    // m_HFunc may have closed the connection.
    m_Handler = handler;
    if (handler && !m_Closed) {
        handler->HandleInitialize(*this);
        handler->HandleConnected(true);
    }
}

void UDPConnection::Frames() {
    SplitBuffer(m_RcvBuffer, m_RcvRead, [this](std::span<const std::uint8_t> buffer, int offset, int size) {
        // A handler may close the connection partway through a buffer; the frames behind are then
        // consumed without being delivered.
        if (m_Closed) return;
        Net::Common::DeliverFrame(*m_Pack, buffer, offset, size, m_AesDecryptor ? &*m_AesDecryptor : nullptr, m_RecvIdx,
                                  m_Handler);
    });
}

bool UDPConnection::HandToKcp(std::span<const std::uint8_t> message) {
    // A full send window is written out first, so that the message waits behind no more than it.
    if (m_Kcp->WaitSnd() >= m_Kcp->SendWindow()) m_Kcp->Flush();
    // The due time from Check did not know of this message; 0 makes the next tick run Kcp at once.
    m_NextUpdateTime = 0;
    const bool taken = m_Kcp->Send(message);
    // With 31 segments waiting, a 3000-byte message adds 3 (at most 1376 bytes each), and the 34
    // pass the window of 32: written now. A smaller backlog waits for the tick.
    if (m_Kcp->WaitSnd() >= m_Kcp->SendWindow()) m_Kcp->Flush();
    return taken;
}

void UDPConnection::Send(std::span<const std::uint8_t> bytes, int offset, int length) {
    if (m_Closed) return;
    // Held from encoding to hand-over, so that frames enter Kcp in the order in which index and
    // keystream advanced.
    std::unique_lock lock(m_SendLock);
    {
        std::lock_guard kcp(m_LockKcp);
        if (!m_Kcp) throw NetException("Send before Initialize");
        // Refused before it is encoded, so that the packet index and the keystream stay in step
        // with the peer and the packets after it are read.
        if (length > m_Kcp->MaxMessageSize() || FrameBound(length) > m_Kcp->MaxMessageSize()) {
            Host::Log::Error(
                Host::Format("A packet of {0} bytes is larger than the {1} bytes one message carries; not sent", length,
                             MaxPayloadSize()));
            return;
        }
    }
    bool stalled = false;
    {
        PooledStreamScope stream;
        m_Pack->Encode(bytes, *stream, offset, length, m_AesEncryptor ? &*m_AesEncryptor : nullptr, m_SendIdx,
                       m_CCCFlag);
        m_SendIdx = (m_SendIdx + 1) % 31;
        std::lock_guard kcp(m_LockKcp);
        if (!HandToKcp(stream->Data()))
            Host::Log::Error(Host::Format("A frame of {0} bytes does not fit one message", stream->Length()));
        stalled = m_Kcp->WaitSnd() > MaxWaitSnd;
    }
    if (!stalled) return;
    // A peer that has left this much unacknowledged answers no more: the connection ends rather
    // than holding ever more for it.
    lock.unlock();
    Host::Log::Error(Host::Format("{0}: {1} segments wait for the peer; connection closed", m_Key, MaxWaitSnd));
    Close();
}

void UDPConnection::Close() {
    CloseCallback close;
    {
        std::lock_guard lock(m_CloseLock);
        m_Closed = true;
        // The swap under the lock gives the callback to one caller only. It runs after the lock is
        // released, so a Close from within it finds an empty one and returns.
        close.swap(m_Close);
    }
    if (close) close(*this);
}

}  // namespace Net::Udp::Common
