#include "host/base/Guid.h"

#include <openssl/rand.h>

#include <stdexcept>

#include "host/base/Base64.h"

namespace Host {

Guid Guid::NewGuid() {
    Guid g;
    if (RAND_bytes(g.bytes_.data(), static_cast<int>(g.bytes_.size())) != 1)
        throw std::runtime_error("no secure random source for a new Guid");
    g.bytes_[6] = static_cast<std::uint8_t>((g.bytes_[6] & 0x0F) | 0x40);  // version 4
    g.bytes_[8] = static_cast<std::uint8_t>((g.bytes_[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return g;
}

std::string Guid::ToString(char format) const {
    const std::string hex = Hex::Encode(ByteView(std::span<const std::uint8_t>(bytes_)));
    if (format == 'N' || format == 'n') return hex;
    if (format != 'D' && format != 'd') throw std::invalid_argument(std::string("Guid format ") + format);
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) + '-' +
           hex.substr(20);
}

}  // namespace Host
