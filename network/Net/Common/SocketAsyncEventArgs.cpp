/*
 * Keeps the receive window inside its buffer: both setters check the new range before storing
 * anything, so a refused window leaves the old state untouched.
 */
#include "network/Net/Common/SocketAsyncEventArgs.h"

#include "network/Helper/ByteRange.h"

namespace Net::Common {

void SocketAsyncEventArgs::SetBuffer(Host::Bytes buffer, int offset, int count) {
    Helper::CheckRange(buffer.size(), offset, count, "SocketAsyncEventArgs window");
    buffer_ = std::move(buffer);
    offset_ = offset;
    count_ = count;
}

void SocketAsyncEventArgs::SetBuffer(int offset, int count) {
    Helper::CheckRange(buffer_.size(), offset, count, "SocketAsyncEventArgs window");
    offset_ = offset;
    count_ = count;
}

Host::Bytes SocketAsyncEventArgs::TakeBuffer() {
    Host::Bytes buffer = std::move(buffer_);
    // A moved-from buffer has no promised content, so it is emptied to match window 0, 0.
    buffer_.clear();
    offset_ = 0;
    count_ = 0;
    return buffer;
}

}  // namespace Net::Common
