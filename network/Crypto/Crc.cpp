/*
 * Computes the checksum one byte at a time through a table built at compile time, so it is ready
 * before any dynamic initialisation runs.
 */
#include "network/Crypto/Crc.h"

#include "network/Helper/ByteRange.h"

namespace Crypto::Crc {

namespace {

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // Entry 128 shifts right seven times to 1, and the eighth step gives 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

}  // namespace

constinit const std::array<std::uint32_t, 256> crcTable = MakeTable();

std::int32_t Crc32(std::span<const std::uint8_t> bytes, int offset, int length) {
    if (length < 0) length = static_cast<int>(bytes.size());
    if (length < 1) return 0;
    Helper::CheckRange(bytes.size(), offset, length, "Crc.Crc32");
    std::uint32_t c = 0xFFFFFFFFu;
    const std::uint8_t* p = bytes.data() + offset;
    for (int i = 0; i < length; ++i) c = crcTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    // The ASCII text 123456789 gives 0xCBF43926, returned as -873187034.
    return static_cast<std::int32_t>(c ^ 0xFFFFFFFFu);
}

}  // namespace Crypto::Crc
