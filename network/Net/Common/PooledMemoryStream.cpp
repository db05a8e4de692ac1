/*
 * Offsets count from start_, so room dropped at the front is not part of the capacity.
 */
#include "network/Net/Common/PooledMemoryStream.h"

#include <algorithm>
#include <cstring>

namespace Net::Common {

void PooledMemoryStream::Reserve(std::size_t capacity) {
    if (capacity <= Capacity()) return;
    // At least doubles: a capacity of 300 asked for 301 grows to 600.
    buffer_.resize(start_ + std::max({capacity, Capacity() * 2, std::size_t{256}}));
}

void PooledMemoryStream::Lengthen(std::size_t length) {
    Reserve(length);
    std::memset(GetBuffer() + length_, 0, length - length_);
    length_ = length;
}

void PooledMemoryStream::PrepareExtend(std::size_t end) {
    Reserve(end);
    if (position_ > length_) {
        // With length 4 and position 10, bytes 4 to 9 are cleared, since a reused buffer may hold
        // old content there.
        std::memset(GetBuffer() + length_, 0, position_ - length_);
        length_ = position_;
    }
}

std::size_t PooledMemoryStream::Read(std::uint8_t* out, std::size_t count) {
    // Also keeps the subtraction below from wrapping when the position lies behind the length.
    if (position_ >= length_) return 0;
    const std::size_t n = std::min(count, length_ - position_);
    std::memcpy(out, GetBuffer() + position_, n);
    position_ += n;
    return n;
}

int PooledMemoryStream::ReadByte() {
    if (position_ >= length_) return -1;
    return GetBuffer()[position_++];
}

}  // namespace Net::Common
