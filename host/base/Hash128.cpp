#include "host/base/Hash128.h"

namespace Host {

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool Hash128::IsHashText(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (HexValue(c) < 0) return false;
    return true;
}

Hash128 Hash128::Parse(std::string_view text) {
    Hash128 hash;
    if (!IsHashText(text)) return hash;
    for (std::size_t i = 0; i < 16; ++i)
        hash.bytes_[i] = static_cast<std::uint8_t>(HexValue(text[2 * i]) << 4 | HexValue(text[2 * i + 1]));
    return hash;
}

std::string Hash128::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (std::size_t i = 0; i < 16; ++i) {
        text[2 * i] = kDigits[bytes_[i] >> 4];
        text[2 * i + 1] = kDigits[bytes_[i] & 0xF];
    }
    return text;
}

}  // namespace Host
