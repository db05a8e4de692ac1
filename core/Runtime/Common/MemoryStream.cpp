/*
 * Read advances a cursor over the string that Write appends to, so bytes written later become
 * readable after the earlier ones.
 */
#include "core/Runtime/Common/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Qor {

std::size_t MemoryStream::Read(std::span<std::byte> buffer) {
    if (!CanRead()) throw std::logic_error("MemoryStream: not readable");
    // With 10 bytes held and position 8, a request for 4 gives 2 and the next gives 0.
    const std::size_t n = std::min(buffer.size(), bytes_.size() - position_);
    if (n > 0) std::memcpy(buffer.data(), bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void MemoryStream::Write(std::span<const std::byte> bytes) {
    if (!CanWrite()) throw std::logic_error("MemoryStream: not writable");
    bytes_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace Qor
