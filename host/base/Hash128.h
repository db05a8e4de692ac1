// Host::Hash128: a 128-bit content hash, the version key of the bundle cache. Its text form is 32
// lower-case hexadecimal digits; parsing takes upper or lower case. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Host {

class Hash128 {
public:
    // The all-zero hash, which stands for "no hash".
    constexpr Hash128() = default;

    // Exactly 32 hexadecimal digits; anything else gives the all-zero hash.
    static Hash128 Parse(std::string_view text);
    // True when `text` is exactly 32 hexadecimal digits.
    static bool IsHashText(std::string_view text);

    std::string ToString() const;
    bool IsValid() const { return *this != Hash128(); }
    const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }
    bool operator==(const Hash128&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace Host
