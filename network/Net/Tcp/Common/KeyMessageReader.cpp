/*
 * Reads one message by keeping the receive window to the bytes still due, so the loop cannot read
 * past its end. IOCPReceived goes from Head to Body once AcceptLength agrees, and ends the loop
 * after HandleBody. The socket pointer is guarded by a lock because other threads may ask for it.
 */
#include "network/Net/Tcp/Common/KeyMessageReader.h"

#include "network/Helper/NetHelper.h"
#include "network/Net/Common/BufferManager.h"
#include "network/Net/Common/SocketAsyncEventArgsPool.h"
#include "network/Net/Tcp/Common/IOCPConn.h"

namespace Net::Tcp::Common {

using Net::Common::BufferManager;
using Net::Common::SocketAsyncEventArgs;

std::shared_ptr<Host::Socket> KeyMessageReader::Socket() const {
    std::lock_guard lock(m_SocketLock);
    return m_Socket;
}

std::shared_ptr<Host::Socket> KeyMessageReader::TakeSocket() {
    std::lock_guard lock(m_SocketLock);
    // Moving leaves the member null, so just one caller gets the socket.
    return std::move(m_Socket);
}

void KeyMessageReader::Begin() { IOCPConn::Start(shared_from_this(), m_Thread); }

void KeyMessageReader::Stop() {
    m_Thread.RequestStop();
    m_Thread.Join();
}

void KeyMessageReader::Abort() { IOCPConn::Close(Socket()); }

void KeyMessageReader::IOCPInitialize(SocketAsyncEventArgs& args) {
    args.SetBuffer(0, Helper::NetHelper::PackHeadSize);
}

bool KeyMessageReader::IOCPReceived(int count, SocketAsyncEventArgs& args) {
    if (args.UserToken() != static_cast<IIOCP*>(this)) return false;
    // A head arriving as 3 bytes then 1 moves the window from (0, 4) to (3, 1); the second pass
    // fills it.
    if (count < args.Count()) {
        args.SetBuffer(args.Offset() + count, args.Count() - count);
        return true;
    }
    if (m_ReadState == ReadState::Head) {
        const std::uint32_t length = Helper::NetHelper::ToUInt32(args.Buffer(), 0);
        // The signed cast turns 0xFFFFFFFF into -1, which a reader can refuse as negative.
        if (!AcceptLength(static_cast<std::int32_t>(length))) {
            // The loop gives the state back; the reader closes as on a socket error.
            IOCPClose();
            return false;
        }
        if (static_cast<int>(length) == BufferManager::BufferSize) {
            args.SetBuffer(0, static_cast<int>(length));
        } else {
            BufferManager::Free(args);
            args.SetBuffer(Host::Bytes(length), 0, static_cast<int>(length));
        }
        m_ReadState = ReadState::Body;
        return true;
    }
    // Offset plus count is the full length: 256 bytes arriving as 100 and 156 end with offset 100
    // and count 156.
    HandleBody(std::span<const std::uint8_t>(args.Buffer().data(), static_cast<std::size_t>(args.Offset() + count)));
    return false;
}

}  // namespace Net::Tcp::Common
