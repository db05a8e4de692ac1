// Crypto::ZLib: LZ4 block compression with a 4-byte size header, for compressed packets: the
// uncompressed count, most significant byte first, then one LZ4 block of the bytes. Any thread.
#pragma once

#include <cstdint>
#include <span>

#include "host/base/Bytes.h"
#include "network/Net/Common/PooledMemoryStream.h"

namespace Crypto::ZLib {

// The header and block of the `length` bytes at `offset` (a negative length takes the array's
// whole length). std::out_of_range for a range outside the array.
Host::Bytes Zip(std::span<const std::uint8_t> bytes, int offset, int length);
// The bytes back from the header and block of `length` bytes at `offset` (a negative length
// takes the array's whole length). CompressionException when fewer than 4 bytes are given, the
// count is above Helper::NetHelper::MaxFrameSize, or the block does not decode to exactly it.
Host::Bytes UnZip(std::span<const std::uint8_t> bytes, int offset, int length);

// The same, appended at the output's position (which moves behind them); on failure the output is
// left as it was. Returns the count appended. Steady use allocates nothing.
std::int64_t Zip(std::span<const std::uint8_t> bytes, Net::Common::PooledMemoryStream& output);
std::int64_t UnZip(std::span<const std::uint8_t> bytes, Net::Common::PooledMemoryStream& output);

}  // namespace Crypto::ZLib
