// Qor::Stream: a byte stream that may be readable, writable or both, closed when it is neither;
// what the stream helpers copy between. One thread at a time per stream.
#pragma once

#include <cstddef>
#include <span>

namespace Qor {

class Stream {
public:
    virtual ~Stream() = default;
    virtual bool CanRead() const = 0;
    virtual bool CanWrite() const = 0;
    // Up to buffer.size() bytes; 0 at the end.
    virtual std::size_t Read(std::span<std::byte> buffer) = 0;
    virtual void Write(std::span<const std::byte> bytes) = 0;
};

}  // namespace Qor
