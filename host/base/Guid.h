// Host::Guid: a 128-bit identifier, random (version 4) or empty, written in the "N" (32 hex
// digits) or "D" (8-4-4-4-12, 36 characters) form. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Host {

class Guid {
public:
    // The all-zero identifier.
    constexpr Guid() = default;

    // A new random identifier from the system's secure random source.
    static Guid NewGuid();

    // 'D' (the default) or 'N'; lower-case digits. Any other format letter is a programming error.
    std::string ToString(char format = 'D') const;

    bool IsEmpty() const { return *this == Guid(); }
    const std::array<std::uint8_t, 16>& Data() const { return bytes_; }
    bool operator==(const Guid&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace Host
