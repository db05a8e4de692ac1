// Crypto::Crc: the CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320, initial value and final
// complement 0xFFFFFFFF) over a byte range, the packet checksum. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Crypto::Crc {

// The 256 entries of the polynomial, one per byte value.
extern const std::array<std::uint32_t, 256> crcTable;

// The checksum of the `length` bytes at `offset`, as a signed 32-bit number; a negative length
// takes the array's whole length, one below 1 gives 0. std::out_of_range for a range outside the
// array.
std::int32_t Crc32(std::span<const std::uint8_t> bytes, int offset, int length);

}  // namespace Crypto::Crc
