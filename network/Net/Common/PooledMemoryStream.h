// Net::Common::PooledMemoryStream: a growable byte stream (buffer, length, position) that lives in
// MemoryStreamPool between uses; every received payload reaches its handler in one. Used by one
// thread at a time; Close does nothing, a stream leaves only through MemoryStreamPool::Release.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "host/base/Bytes.h"

namespace Net::Common {

class PooledMemoryStream {
public:
    PooledMemoryStream() = default;
    explicit PooledMemoryStream(std::size_t capacity) : buffer_(capacity) {}
    PooledMemoryStream(const PooledMemoryStream&) = delete;
    PooledMemoryStream& operator=(const PooledMemoryStream&) = delete;

    // True while the stream lies in the pool.
    bool IsIdle() const { return isIdle_.load(std::memory_order_acquire); }

    std::size_t Length() const { return length_; }
    // Shorter drops the tail, longer adds zero bytes; the position stays within the length.
    void SetLength(std::size_t length) {
        if (length > length_) return Lengthen(length);
        length_ = length;
        if (position_ > length_) position_ = length_;
    }
    std::size_t Position() const { return position_; }
    // May lie behind the length: the next write fills the gap with zeros.
    void SetPosition(std::size_t position) { position_ = position; }
    std::size_t Capacity() const { return buffer_.size() - start_; }

    // The whole buffer (its first Length() bytes are the content), valid until the stream grows.
    std::uint8_t* GetBuffer() { return buffer_.data() + start_; }
    const std::uint8_t* GetBuffer() const { return buffer_.data() + start_; }
    // The content, bytes 0 to Length().
    std::span<const std::uint8_t> Data() const { return {GetBuffer(), length_}; }
    Host::Bytes ToArray() const { return Host::Bytes(GetBuffer(), GetBuffer() + length_); }
    // Drops the first `count` bytes of the content (all of it at most) without moving the rest;
    // the position moves back with them, to 0 at the least. The room they took is the stream's
    // again once it is emptied in the pool.
    void DropFront(std::size_t count) {
        if (count > length_) count = length_;
        start_ += count;
        length_ -= count;
        position_ = position_ > count ? position_ - count : 0;
    }

    // Writes at the position and moves it behind the bytes; the length grows to cover them.
    void Write(std::span<const std::uint8_t> bytes) {
        if (!bytes.empty()) std::memcpy(Extend(bytes.size()), bytes.data(), bytes.size());
    }
    void WriteByte(std::uint8_t value) { *Extend(1) = value; }
    // Makes `count` bytes at the position part of the content and moves the position behind them;
    // returns where they start, for the caller to fill (valid until the stream grows again).
    std::uint8_t* Extend(std::size_t count) {
        const std::size_t end = position_ + count;
        if (end > Capacity() || position_ > length_) PrepareExtend(end);
        std::uint8_t* at = GetBuffer() + position_;
        if (end > length_) length_ = end;
        position_ = end;
        return at;
    }
    // Reads up to `count` bytes from the position into `out`; returns how many.
    std::size_t Read(std::uint8_t* out, std::size_t count);
    // The byte at the position (which moves on), or -1 at the end.
    int ReadByte();

    void Close() {}

    // For MemoryStreamPool alone: marks the stream idle, emptied (position and length 0, capacity
    // kept), or in use again. Marking it idle answers false when it already was, so that of two
    // releases, on any threads, one alone gives it back.
    bool SetIdle(bool idle) {
        if (!idle) {
            isIdle_.store(false, std::memory_order_release);
            return true;
        }
        if (isIdle_.exchange(true, std::memory_order_acq_rel)) return false;
        start_ = 0;
        position_ = 0;
        length_ = 0;
        return true;
    }

private:
    void Reserve(std::size_t capacity);
    void Lengthen(std::size_t length);
    // Room up to `end`, and zeros in a gap between the length and the position.
    void PrepareExtend(std::size_t end);

    std::vector<std::uint8_t> buffer_;
    // Where the content starts in the buffer.
    std::size_t start_ = 0;
    std::size_t length_ = 0;
    std::size_t position_ = 0;
    std::atomic<bool> isIdle_ = false;
};

}  // namespace Net::Common
