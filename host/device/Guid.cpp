/*
 * Makes identifiers from two 64-bit draws of one shared generator and writes their bytes as hex in
 * array order.
 */
#include "host/device/Guid.h"

#include <mutex>
#include <random>

namespace Host {

namespace {
constexpr char kHex[] = "0123456789abcdef";
}

Guid Guid::NewGuid() {
    static std::mutex mutex;
    static std::mt19937_64 engine{std::random_device{}()};
    Guid guid;
    {
        // A draw changes the engine's state, so threads take turns.
        std::lock_guard lock(mutex);
        for (int i = 0; i < 16; i += 8) {
            const std::uint64_t r = engine();
            for (int b = 0; b < 8; ++b) guid.bytes[i + b] = static_cast<std::uint8_t>(r >> (8 * b));
        }
    }
    // The high four bits become 4 and the low four stay random: 0xAB turns into 0x4B.
    guid.bytes[6] = static_cast<std::uint8_t>((guid.bytes[6] & 0x0F) | 0x40);  // version 4
    guid.bytes[8] = static_cast<std::uint8_t>((guid.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return guid;
}

std::string Guid::ToStringN() const {
    std::string text;
    text.reserve(32);
    for (std::uint8_t b : bytes) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

std::string Guid::ToStringD() const {
    const std::string n = ToStringN();
    // Cuts at digits 8, 12, 16 and 20, leaving twelve for the end.
    return n.substr(0, 8) + "-" + n.substr(8, 4) + "-" + n.substr(12, 4) + "-" + n.substr(16, 4) + "-" + n.substr(20);
}

}  // namespace Host
