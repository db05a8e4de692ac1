#include "network/Net/Common/PooledMemoryStream.h"

#include <algorithm>
#include <cstring>

namespace Net::Common {

void PooledMemoryStream::Reserve(std::size_t capacity) {
    if (capacity <= buffer_.size()) return;
    buffer_.resize(std::max({capacity, buffer_.size() * 2, std::size_t{256}}));
}

void PooledMemoryStream::Lengthen(std::size_t length) {
    Reserve(length);
    std::memset(buffer_.data() + length_, 0, length - length_);
    length_ = length;
}

void PooledMemoryStream::PrepareExtend(std::size_t end) {
    Reserve(end);
    if (position_ > length_) {
        std::memset(buffer_.data() + length_, 0, position_ - length_);
        length_ = position_;
    }
}

void PooledMemoryStream::Write(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    std::memcpy(Extend(bytes.size()), bytes.data(), bytes.size());
}

void PooledMemoryStream::WriteByte(std::uint8_t value) {
    *Extend(1) = value;
}

std::size_t PooledMemoryStream::Read(std::uint8_t* out, std::size_t count) {
    if (position_ >= length_) return 0;
    const std::size_t n = std::min(count, length_ - position_);
    std::memcpy(out, buffer_.data() + position_, n);
    position_ += n;
    return n;
}

void PooledMemoryStream::SetIdle(bool idle) {
    if (idle) {
        position_ = 0;
        length_ = 0;
    }
    isIdle_ = idle;
}

int PooledMemoryStream::ReadByte() {
    if (position_ >= length_) return -1;
    return buffer_[position_++];
}

}  // namespace Net::Common
