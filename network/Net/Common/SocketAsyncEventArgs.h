// Net::Common::SocketAsyncEventArgs: the receive state the receive loops and the datagram receive
// calls work on: a byte buffer with the window the next receive writes into, the loop's owner, the
// last socket result, the remote end point, the bytes moved and the kind of the last operation.
// Used by one thread at a time.
#pragma once

#include <cstdint>

#include "host/base/Bytes.h"
#include "host/base/EnumNames.h"
#include "host/net/IpAddress.h"
#include "host/net/SocketError.h"

namespace Net::Common {

enum class SocketAsyncOperation { None, Receive, ReceiveFrom, Send, SendTo };
HOST_ENUM_NAMES(SocketAsyncOperation, None, Receive, ReceiveFrom, Send, SendTo);

class SocketAsyncEventArgs {
public:
    Host::Bytes& Buffer() { return buffer_; }
    const Host::Bytes& Buffer() const { return buffer_; }
    int Offset() const { return offset_; }
    int Count() const { return count_; }
    // A new buffer and window; std::out_of_range for a window outside it.
    void SetBuffer(Host::Bytes buffer, int offset, int count);
    // A new window on the same buffer.
    void SetBuffer(int offset, int count);
    // Takes the buffer away, leaving none (window 0, 0).
    Host::Bytes TakeBuffer();

    // The object that owns the receive loop (borrowed), or null.
    void* UserToken() const { return userToken_; }
    void SetUserToken(void* token) { userToken_ = token; }

    Host::SocketError SocketError() const { return socketError_; }
    void SetSocketError(Host::SocketError error) { socketError_ = error; }

    const Host::IpEndPoint& RemoteEndPoint() const { return remoteEndPoint_; }
    void SetRemoteEndPoint(const Host::IpEndPoint& endPoint) { remoteEndPoint_ = endPoint; }

    int BytesTransferred() const { return bytesTransferred_; }
    void SetBytesTransferred(int count) { bytesTransferred_ = count; }

    SocketAsyncOperation LastOperation() const { return lastOperation_; }
    void SetLastOperation(SocketAsyncOperation operation) { lastOperation_ = operation; }

private:
    Host::Bytes buffer_;
    int offset_ = 0;
    int count_ = 0;
    void* userToken_ = nullptr;
    Host::SocketError socketError_ = Host::SocketError::Success;
    Host::IpEndPoint remoteEndPoint_;
    int bytesTransferred_ = 0;
    SocketAsyncOperation lastOperation_ = SocketAsyncOperation::None;
};

}  // namespace Net::Common
