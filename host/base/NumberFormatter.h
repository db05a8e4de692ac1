// Numbers as text by standard formats (C D E F G N P R X, optional precision) and custom ones
// ("#,##0.00", "0.##%", ';' sections, quoted literals), under a culture's symbols; halves round away
// from zero, as the platform's formatting does. Any thread.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/base/Culture.h"

namespace Host {

// Each appends to `out`; a format that cannot apply (unknown letter, "D" or "X" on a floating-point
// value, a precision above 99) throws Host::FormatError. NaN and the infinities print the culture's
// symbols whatever the format.
void AppendInteger(std::string& out, std::uint64_t bits, bool isSigned, int widthBits, std::string_view format,
                   const Culture& culture);
void AppendDouble(std::string& out, double value, std::string_view format, const Culture& culture);
// Standard formats work on the exact value of a double and on the shortest round-trip text of a
// float (1.1f with "F2" is "1.10"); custom formats on 15 / 7 significant digits first.
void AppendFloat(std::string& out, float value, std::string_view format, const Culture& culture);

template <typename T>
concept FormattableInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
    !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;

template <FormattableInteger T>
void AppendNumber(std::string& out, T value, std::string_view format, const Culture& culture) {
    // Signed values are sign-extended, so that "X" can print them in their own width.
    const auto bits = std::is_signed_v<T> ? static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                          : static_cast<std::uint64_t>(value);
    AppendInteger(out, bits, std::is_signed_v<T>, static_cast<int>(sizeof(T) * 8), format, culture);
}
inline void AppendNumber(std::string& out, double value, std::string_view format, const Culture& culture) {
    AppendDouble(out, value, format, culture);
}
inline void AppendNumber(std::string& out, float value, std::string_view format, const Culture& culture) {
    AppendFloat(out, value, format, culture);
}

}  // namespace Host
