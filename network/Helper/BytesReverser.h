// Helper::BytesReverser: the bytes of a 16-, 32- or 64-bit value in reverse order. Any thread.
#pragma once

#include <cstdint>

namespace Helper::BytesReverser {

constexpr std::uint16_t ReverseBytes(std::uint16_t value) {
    return __builtin_bswap16(value);
}
constexpr std::uint32_t ReverseBytes(std::uint32_t value) {
    return __builtin_bswap32(value);
}
constexpr std::uint64_t ReverseBytes(std::uint64_t value) {
    return __builtin_bswap64(value);
}

}  // namespace Helper::BytesReverser
