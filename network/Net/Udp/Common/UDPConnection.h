// Net::Udp::Common::UDPConnection: one reliable, encrypted connection over UDP, on the client and
// for each peer of a server: datagrams of its peer go through the ARQ protocol (Kcp), whose first
// two messages are the key exchange and whose later ones carry the codec's frames. Receive and
// Send from any thread; Update from the owner's tick, which is where the handler is called.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "host/base/Bytes.h"
#include "host/base/EnumNames.h"
#include "host/net/Socket.h"
#include "network/Crypto/AesDecryptor.h"
#include "network/Crypto/AesEncryptor.h"
#include "network/Net/Udp/Common/IUDPConnection.h"
#include "network/Net/Udp/Common/Kcp.h"

namespace Net::Udp::Common {

enum class ConnState { Transra = 0, Message = 1 };
HOST_ENUM_NAMES(ConnState, Transra, Message);

class UDPConnection : public IUDPConnection {
public:
    using CloseCallback = std::function<void(Net::Common::IConnection&)>;
    // Gives the message handler (borrowed) once the key exchange has ended.
    using HandlerFunc = std::function<Net::Common::IHandlerMessage*(UDPConnection&)>;

    // The conversation number both ends use.
    static constexpr std::uint32_t Conv = 10086;
    // Datagrams held for the next Update; more are dropped.
    static constexpr std::size_t MaxPendingDatagrams = 512;
    // Segments queued or in flight; a Send that leaves more closes the connection (its peer has
    // stopped acknowledging).
    static constexpr int MaxWaitSnd = 4096;

    // `pack` is borrowed and outlives the connection. `rsa` is the server's public key on the
    // client, its key pair on the server (XML key form). The client writes on its connected
    // socket, the server to `endPoint` through its shared one.
    UDPConnection(std::shared_ptr<Host::Socket> socket, const Host::IpEndPoint& endPoint, Net::Common::IPack* pack,
                  CloseCallback close, std::string rsa, HandlerFunc hfunc, bool server, std::uint8_t cccFlag);

    // Makes the protocol instance; the client then sends its wrapped key at once (NetException
    // "Rsa Encrypt error" when the key does not encrypt).
    void Initialize() override;
    void Receive(std::span<const std::uint8_t> bytes, int offset, int length) override;
    // Failures of the exchange or of a frame are logged and close the connection.
    void Update() override;
    // After the exchange only (the codec refuses to encode without a keystream); dropped once
    // closed. A packet larger than one message carries (MaxPayloadSize) is not sent: an error line,
    // and the packets after it go on as if it had not been offered. A full send window is written
    // out first and the packet queued behind it.
    void Send(std::span<const std::uint8_t> bytes, int offset, int length) override;
    // Calls the close callback the first time; closes no socket and calls no handler operation.
    void Close() override;

    Net::Common::IHandlerMessage* Handler() const override { return m_Handler.load(); }
    bool Running() const override { return true; }
    Host::IpEndPoint EndPoint() const override { return m_EndPoint; }
    Net::Common::IPack* Pack() const override { return m_Pack; }
    const std::string& Key() const override { return m_Key; }

    bool Closed() const { return m_Closed.load(); }
    // The exchange has ended and packets flow.
    bool Keyed() const { return m_ConnState.load() == ConnState::Message; }
    // The host's monotonic clock at creation and at the last datagram received.
    std::int64_t CreatedAt() const { return m_CreatedAt; }
    std::int64_t LastReceiveAt() const { return m_LastReceiveAt.load(); }
    // The largest payload Send takes.
    int MaxPayloadSize() const;
    int RecvIdx() const { return m_RecvIdx.load(); }

private:
    void Output(std::span<const std::uint8_t> datagram);
    // Under m_LockKcp; false when the protocol refused the message.
    bool HandToKcp(std::span<const std::uint8_t> message);
    void ReceivedData();
    void Exchange();
    void Frames();

    std::shared_ptr<Host::Socket> m_Socket;
    Host::IpEndPoint m_EndPoint;
    Net::Common::IPack* m_Pack;
    std::string m_Key;
    bool m_Server;
    std::uint8_t m_CCCFlag;
    std::string m_Rsa;
    HandlerFunc m_HFunc;

    std::mutex m_LockKcp;
    std::unique_ptr<Kcp> m_Kcp;
    std::uint32_t m_NextUpdateTime = 0;
    std::deque<Host::Bytes> m_KcpBuffer;

    // One Update at a time: ticks may overlap, and the steps outside m_LockKcp are not shared.
    std::mutex m_UpdateLock;
    Host::Bytes m_RcvBuffer;
    std::size_t m_RcvRead = 0;
    std::atomic<ConnState> m_ConnState{ConnState::Transra};
    Host::Bytes m_Kiv;
    std::atomic<int> m_RecvIdx{0};
    std::optional<Crypto::AesDecryptor> m_AesDecryptor;

    std::mutex m_SendLock;
    std::optional<Crypto::AesEncryptor> m_AesEncryptor;
    int m_SendIdx = 0;

    std::atomic<Net::Common::IHandlerMessage*> m_Handler{nullptr};
    std::mutex m_CloseLock;
    CloseCallback m_Close;
    std::atomic<bool> m_Closed{false};
    std::int64_t m_CreatedAt;
    std::atomic<std::int64_t> m_LastReceiveAt;
};

}  // namespace Net::Udp::Common
