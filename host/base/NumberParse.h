// Host::TryParse / Host::Parse: strict invariant text to number. The whole text must be the number:
// an optional sign, digits, and for floating point a '.' fraction and an exponent; no blanks, no
// group separators. "NaN", "Infinity" and "-Infinity" read back what the formatter writes. Any thread.
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "host/base/FormatError.h"

namespace Host {

template <typename T>
requires(std::integral<T> || std::floating_point<T>) &&
    (!std::same_as<T, bool>)bool TryParse(std::string_view text, T& value) {
    std::string_view digits = text;
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    if (digits.empty() || digits[0] == '+' || (digits[0] == '-' && (std::unsigned_integral<T> || digits != text)))
        return false;
    if constexpr (std::floating_point<T>) {
        if (digits == "NaN") {
            value = std::numeric_limits<T>::quiet_NaN();
            return true;
        }
        if (digits == "Infinity" || digits == "-Infinity") {
            value = digits[0] == '-' ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
            return true;
        }
        // std::from_chars also takes "inf" and "nan"; those are not this format's.
        const char first = digits[0] == '-' ? (digits.size() > 1 ? digits[1] : '\0') : digits[0];
        if (first != '.' && (first < '0' || first > '9')) return false;
    }
    T parsed{};
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, parsed);
    if (ec != std::errc() || ptr != end) return false;
    value = parsed;
    return true;
}

// As TryParse; text that is not a number of this type throws Host::FormatError.
template <typename T>
T Parse(std::string_view text) {
    T value{};
    if (!TryParse(text, value)) throw FormatError("Not a valid number: \"" + std::string(text) + "\"");
    return value;
}

}  // namespace Host
