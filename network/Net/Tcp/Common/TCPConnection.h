// Net::Tcp::Common::TCPConnection: an established, keyed TCP connection on client and server: it
// frames, encodes, encrypts and queues outgoing payloads for its send thread ("TCPConnection"),
// and splits, decodes and delivers incoming frames to its handler from its receive thread
// ("IOCPConn"). Any thread; Close runs once, whoever calls it, and joins both threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "host/base/BlockingQueue.h"
#include "host/base/Bytes.h"
#include "host/base/Threads.h"
#include "host/net/Socket.h"
#include "network/Crypto/AesDecryptor.h"
#include "network/Crypto/AesEncryptor.h"
#include "network/Net/Common/IConnection.h"
#include "network/Net/Tcp/Common/IIOCP.h"

namespace Net::Tcp::Common {

class TCPConnection : public Net::Common::IConnection,
                      public IIOCP,
                      public std::enable_shared_from_this<TCPConnection> {
public:
    using CloseCallback = std::function<void(Net::Common::IConnection&)>;
    // The longest wait of the send thread for a frame.
    static constexpr int TAKE_DATA_TIMEOUT_MS = 10000;
    // Received bytes are read into a buffer of this size (a longer frame grows it).
    static constexpr int ReceiveBufferSize = 64 * 1024;

    // `handler` and `pack` are borrowed and must outlive the connection's close; `key` (16 bytes)
    // is the key and initial counter of both directions.
    TCPConnection(std::shared_ptr<Host::Socket> socket, Net::Common::IHandlerMessage* handler, Net::Common::IPack* pack,
                  CloseCallback close, const Host::Bytes& key, std::uint8_t cccFlag);
    ~TCPConnection() override;

    void Initialize() override;
    // Dropped silently unless running.
    void Send(std::span<const std::uint8_t> bytes, int offset, int length) override;
    // Two more ways out, which nothing in the package uses: SendNow encodes and writes the frame
    // on the calling thread before it returns; SendAsync encodes and hands the whole frame to a
    // write on a worker of the package's write pool. Frames of every path leave in the order they
    // were encoded, whatever thread writes them. A failed write is logged with its message and
    // closes the connection; unless running, the payload is dropped as by Send.
    void SendNow(std::span<const std::uint8_t> bytes, int offset, int length);
    void SendAsync(std::span<const std::uint8_t> bytes, int offset, int length);
    void Close() override;
    Net::Common::IHandlerMessage* Handler() const override { return m_Handler.load(); }
    bool Running() const override { return m_Running.load(); }
    Host::IpEndPoint EndPoint() const override { return m_EndPoint; }
    Net::Common::IPack* Pack() const override { return m_Pack; }

    std::shared_ptr<Host::Socket> Socket() const override;
    void IOCPInitialize(Net::Common::SocketAsyncEventArgs& args) override;
    bool IOCPReceived(int count, Net::Common::SocketAsyncEventArgs& args) override;
    void IOCPClose() override { Close(); }

    // The index expected of the next packet received (tests).
    int RecvIdx() const { return m_RecvIdx.load(); }

private:
    void PushPack(std::span<const std::uint8_t> buffer, int offset, int size);
    void SendLoop();
    // Writes the frames in order, each whole, and gives their streams back to the pool.
    void WriteFrames(std::deque<std::shared_ptr<Net::Common::PooledMemoryStream>>& frames);
    // Under m_SendLock: encodes one payload into a pooled stream and gives it the next place in
    // the write order; none (an error logged, the connection to be closed) when encoding fails.
    std::shared_ptr<Net::Common::PooledMemoryStream> Encode(std::span<const std::uint8_t> bytes, int offset, int length,
                                                            std::uint64_t& order);
    // Takes m_SendLock for Encode unless closed; closes when encoding fails.
    std::shared_ptr<Net::Common::PooledMemoryStream> EncodeToWrite(std::span<const std::uint8_t> bytes, int offset,
                                                                   int length, std::uint64_t& order);
    // Waits for the frame's turn, writes it whole and gives its stream back; false when the
    // connection closed first (the frame dropped). Throws what the write throws.
    bool WriteInTurn(const std::shared_ptr<Net::Common::PooledMemoryStream>& frame, std::uint64_t order);
    // Logs a failed write and closes.
    void WriteFailed(const std::exception& e);

    std::atomic<Net::Common::IHandlerMessage*> m_Handler;
    Net::Common::IPack* m_Pack;
    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_Initialized{false};
    Host::IpEndPoint m_EndPoint;
    mutable std::mutex m_SocketLock;
    std::shared_ptr<Host::Socket> m_Socket;
    std::mutex m_CloseLock;
    std::condition_variable m_Closed;
    int m_Closer = 0;
    bool m_CloseDone = false;
    CloseCallback m_Close;
    Crypto::AesDecryptor m_AesDecryptor;
    Crypto::AesEncryptor m_AesEncryptor;
    int m_SendIdx = 0;
    std::atomic<int> m_RecvIdx{0};
    std::uint8_t m_CCCFlag;
    std::mutex m_SendLock;
    // The write order: places given under m_SendLock, the next to write under m_WriteLock; the
    // places of the frames in the send queue, front first (m_QueuedLock).
    std::uint64_t m_NextOrder = 0;
    std::mutex m_WriteLock;
    std::condition_variable m_WriteTurn;
    std::uint64_t m_WriteOrder = 0;
    std::mutex m_QueuedLock;
    std::deque<std::uint64_t> m_QueuedOrders;
    // Made with the connection, so that handlers may send from HandleInitialize and HandleConnected.
    Host::BlockingQueue<std::shared_ptr<Net::Common::PooledMemoryStream>> m_SendDataPool;
    Host::Thread m_RecvThread{"IOCPConn"};
    Host::Thread m_SendThread{"TCPConnection"};
};

}  // namespace Net::Tcp::Common
