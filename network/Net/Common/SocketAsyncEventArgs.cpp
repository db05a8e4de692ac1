#include "network/Net/Common/SocketAsyncEventArgs.h"

#include <stdexcept>
#include <string>

namespace Net::Common {

namespace {

void CheckWindow(const Host::Bytes& buffer, int offset, int count) {
    if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) > buffer.size() ||
        static_cast<std::size_t>(count) > buffer.size() - offset)
        throw std::out_of_range("SocketAsyncEventArgs: window (" + std::to_string(offset) + ", " +
                                std::to_string(count) + ") outside a buffer of " + std::to_string(buffer.size()));
}

}  // namespace

void SocketAsyncEventArgs::SetBuffer(Host::Bytes buffer, int offset, int count) {
    CheckWindow(buffer, offset, count);
    buffer_ = std::move(buffer);
    offset_ = offset;
    count_ = count;
}

void SocketAsyncEventArgs::SetBuffer(int offset, int count) {
    CheckWindow(buffer_, offset, count);
    offset_ = offset;
    count_ = count;
}

Host::Bytes SocketAsyncEventArgs::TakeBuffer() {
    Host::Bytes buffer = std::move(buffer_);
    buffer_.clear();
    offset_ = 0;
    count_ = 0;
    return buffer;
}

}  // namespace Net::Common
