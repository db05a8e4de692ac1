#include "network/Net/Tcp/Common/TCPConnection.h"

#include <algorithm>

#include "host/base/Log.h"
#include "host/base/ThreadPool.h"
#include "network/Net/Common/BufferManager.h"
#include "network/Net/Common/DeliverFrame.h"
#include "network/Net/Common/MemoryStreamPool.h"
#include "network/Net/Common/SplitPack.h"
#include "network/Net/Tcp/Common/IOCPConn.h"

namespace Net::Tcp::Common {

using Net::Common::MemoryStreamPool;
using Net::Common::PooledMemoryStream;

TCPConnection::TCPConnection(std::shared_ptr<Host::Socket> socket, Net::Common::IHandlerMessage* handler,
                             Net::Common::IPack* pack, CloseCallback close, const Host::Bytes& key,
                             std::uint8_t cccFlag)
    : m_Handler(handler),
      m_Pack(pack),
      m_Socket(std::move(socket)),
      m_Close(std::move(close)),
      m_AesDecryptor(key, key),
      m_AesEncryptor(key, key),
      m_CCCFlag(cccFlag) {
    try {
        if (m_Socket) m_EndPoint = m_Socket->RemoteEndPoint();
    } catch (const Host::SocketException&) {
        // A socket the peer already dropped has no remote end point; the first read closes it.
    }
}

TCPConnection::~TCPConnection() {
    m_SendDataPool.CompleteAdding();
    while (auto frame = m_SendDataPool.TryTake()) MemoryStreamPool::Release(*frame);
}

std::shared_ptr<Host::Socket> TCPConnection::Socket() const {
    std::lock_guard lock(m_SocketLock);
    return m_Socket;
}

void TCPConnection::Initialize() {
    if (m_Initialized.exchange(true)) return;
    m_Running = true;
    if (auto* handler = m_Handler.load()) {
        handler->HandleInitialize(*this);
        handler->HandleConnected(true);
    }
    if (!m_Running) return;
    // Either thread may close at once (the peer gone, a failed send) and join the other: the handles
    // are stored under the close lock, which Close takes before it joins.
    std::lock_guard starting(m_CloseLock);
    IOCPConn::Start(shared_from_this(), m_RecvThread);
    m_SendThread.Start([self = shared_from_this()](std::stop_token) { self->SendLoop(); });
}

std::shared_ptr<PooledMemoryStream> TCPConnection::Encode(std::span<const std::uint8_t> bytes, int offset, int length,
                                                          std::uint64_t& order) {
    auto stream = MemoryStreamPool::Get();
    try {
        m_Pack->Encode(bytes, *stream, offset, length, &m_AesEncryptor, m_SendIdx, m_CCCFlag);
    } catch (const std::exception& e) {
        MemoryStreamPool::Release(stream);
        Host::Log::Error(e.what());
        return nullptr;
    }
    m_SendIdx = (m_SendIdx + 1) % 31;
    order = m_NextOrder++;
    return stream;
}

void TCPConnection::Send(std::span<const std::uint8_t> bytes, int offset, int length) {
    std::unique_lock lock(m_SendLock);
    if (!m_Running) return;
    std::uint64_t order = 0;
    auto stream = Encode(bytes, offset, length, order);
    if (!stream) {
        lock.unlock();
        Close();
        return;
    }
    std::lock_guard queued(m_QueuedLock);
    if (m_SendDataPool.Add(stream))
        m_QueuedOrders.push_back(order);
    else
        MemoryStreamPool::Release(stream);
}

std::shared_ptr<PooledMemoryStream> TCPConnection::EncodeToWrite(std::span<const std::uint8_t> bytes, int offset,
                                                                  int length, std::uint64_t& order) {
    std::unique_lock lock(m_SendLock);
    if (!m_Running) return nullptr;
    auto stream = Encode(bytes, offset, length, order);
    // The frames before it are written by their own threads; the send lock is not held meanwhile.
    lock.unlock();
    if (!stream) Close();
    return stream;
}

void TCPConnection::SendNow(std::span<const std::uint8_t> bytes, int offset, int length) {
    std::uint64_t order = 0;
    auto stream = EncodeToWrite(bytes, offset, length, order);
    if (!stream) return;
    try {
        WriteInTurn(stream, order);
    } catch (const std::exception& e) {
        WriteFailed(e);
    }
}

namespace {

// The workers of SendAsync, shared by every connection.
Host::ThreadPool& WritePool() {
    static Host::ThreadPool pool(4);
    return pool;
}

}  // namespace

void TCPConnection::SendAsync(std::span<const std::uint8_t> bytes, int offset, int length) {
    std::uint64_t order = 0;
    auto stream = EncodeToWrite(bytes, offset, length, order);
    if (!stream) return;
    const bool posted = WritePool().Post([self = shared_from_this(), stream, order] {
        try {
            self->WriteInTurn(stream, order);
        } catch (const std::exception& e) {
            self->WriteFailed(e);
        }
    });
    if (!posted) {
        MemoryStreamPool::Release(stream);
        Close();
    }
}

bool TCPConnection::WriteInTurn(const std::shared_ptr<PooledMemoryStream>& frame, std::uint64_t order) {
    std::unique_lock lock(m_WriteLock);
    m_WriteTurn.wait(lock, [&] { return m_WriteOrder == order || !m_Running; });
    if (!m_Running) {
        MemoryStreamPool::Release(frame);
        return false;
    }
    struct Next {
        TCPConnection& self;
        ~Next() {
            ++self.m_WriteOrder;
            self.m_WriteTurn.notify_all();
        }
    } next{*this};
    try {
        auto socket = Socket();
        if (!socket) throw Host::SocketException(Host::SocketError::NotConnected);
        // A whole frame in one write: the peer reads the same bytes, in far fewer segments.
        socket->SendAll(frame->Data());
    } catch (...) {
        MemoryStreamPool::Release(frame);
        throw;
    }
    MemoryStreamPool::Release(frame);
    return true;
}

void TCPConnection::WriteFailed(const std::exception& e) {
    Host::Log::Error(e.what());
    Close();
}

void TCPConnection::Close() {
    if (!m_Running.exchange(false)) {
        // A close under way on another thread is waited for, so that the owner may drop the handler
        // once Close returns; on the closing thread itself (a callback closing again) it returns.
        std::unique_lock lock(m_CloseLock);
        if (m_Closer != Host::Threads::CurrentId())
            m_Closed.wait(lock, [this] { return m_CloseDone || !m_Initialized; });
        return;
    }
    {
        std::lock_guard lock(m_CloseLock);
        m_Closer = Host::Threads::CurrentId();
    }
    std::shared_ptr<Host::Socket> socket;
    {
        std::lock_guard lock(m_SocketLock);
        socket.swap(m_Socket);
    }
    IOCPConn::Close(socket);
    m_SendDataPool.CompleteAdding();
    {
        // Writers waiting for their turn drop their frames.
        std::lock_guard writing(m_WriteLock);
    }
    m_WriteTurn.notify_all();
    CloseCallback close;
    {
        std::lock_guard lock(m_CloseLock);
        close.swap(m_Close);
    }
    if (close) close(*this);
    if (auto* handler = m_Handler.load()) {
        handler->HandleDisconnected();
        if (auto* still = m_Handler.load()) still->HandleClose();
    }
    m_Handler = nullptr;
    {
        std::lock_guard lock(m_CloseLock);
        m_CloseDone = true;
    }
    m_Closed.notify_all();
    { std::lock_guard started(m_CloseLock); }
    m_RecvThread.Join();
    m_SendThread.Join();
}

void TCPConnection::IOCPInitialize(Net::Common::SocketAsyncEventArgs& args) {
    // A pass reads what the socket holds, tens of kilobytes on a busy link, not 4 KiB at a time.
    Net::Common::BufferManager::Free(args);
    args.SetBuffer(Host::Bytes(ReceiveBufferSize), 0, ReceiveBufferSize);
}

bool TCPConnection::IOCPReceived(int count, Net::Common::SocketAsyncEventArgs& args) {
    if (args.UserToken() != static_cast<IIOCP*>(this)) return false;
    try {
        Net::Common::SplitPack(args, count, [this](std::span<const std::uint8_t> buffer, int offset, int size) {
            PushPack(buffer, offset, size);
        });
    } catch (const std::exception& e) {
        // A frame that cannot be read leaves the stream out of step: the connection cannot go on.
        Host::Log::Error(e.what());
        Close();
        return false;
    }
    return true;
}

void TCPConnection::PushPack(std::span<const std::uint8_t> buffer, int offset, int size) {
    if (!m_Running) return;
    Net::Common::DeliverFrame(*m_Pack, buffer, offset, size, &m_AesDecryptor, m_RecvIdx, m_Handler);
}

void TCPConnection::SendLoop() {
    // Every frame queued by the time the thread wakes leaves in one pass, under one lock of the queue.
    std::deque<std::shared_ptr<PooledMemoryStream>> frames;
    while (m_Running) {
        if (!m_SendDataPool.TakeAll(frames)) break;
        if (!m_Running) break;
        try {
            WriteFrames(frames);
        } catch (const std::exception& e) {
            for (const auto& frame : frames) MemoryStreamPool::Release(frame);
            frames.clear();
            WriteFailed(e);
            break;
        }
    }
    for (const auto& frame : frames) MemoryStreamPool::Release(frame);
    while (auto frame = m_SendDataPool.TryTake()) MemoryStreamPool::Release(*frame);
}

void TCPConnection::WriteFrames(std::deque<std::shared_ptr<PooledMemoryStream>>& frames) {
    while (!frames.empty()) {
        std::uint64_t order = 0;
        {
            std::lock_guard queued(m_QueuedLock);
            order = m_QueuedOrders.front();
            m_QueuedOrders.pop_front();
        }
        auto frame = std::move(frames.front());
        frames.pop_front();
        if (!WriteInTurn(frame, order)) return;
    }
}

}  // namespace Net::Tcp::Common
