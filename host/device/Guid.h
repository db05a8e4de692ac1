// Host::Guid: random 128-bit identifiers (version 4) and their text forms. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Host {

struct Guid {
    std::array<std::uint8_t, 16> bytes{};

    static Guid NewGuid();
    // 32 lower-case hex digits.
    std::string ToStringN() const;
    // 8-4-4-4-12 lower-case hex digits with hyphens (36 characters).
    std::string ToStringD() const;
};

}  // namespace Host
