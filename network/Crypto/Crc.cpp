#include "network/Crypto/Crc.h"

#include <stdexcept>
#include <string>

namespace Crypto::Crc {

namespace {

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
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
    if (offset < 0 || static_cast<std::size_t>(offset) > bytes.size() ||
        static_cast<std::size_t>(length) > bytes.size() - offset)
        throw std::out_of_range("Crc.Crc32: range (" + std::to_string(offset) + ", " + std::to_string(length) +
                                ") outside " + std::to_string(bytes.size()) + " bytes");
    std::uint32_t c = 0xFFFFFFFFu;
    const std::uint8_t* p = bytes.data() + offset;
    for (int i = 0; i < length; ++i) c = crcTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return static_cast<std::int32_t>(c ^ 0xFFFFFFFFu);
}

}  // namespace Crypto::Crc
