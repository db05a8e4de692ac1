// Small helpers for protocol and kernel texts (header names, file keys): ASCII case and white
// space, leaving every other byte alone. Any thread.
#pragma once

#include <algorithm>
#include <string_view>

namespace Host {

constexpr char ToLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
}

// Without leading and trailing blanks, line ends and NUL bytes (kernel files end some texts in NUL).
constexpr std::string_view TrimAscii(std::string_view text) {
    constexpr auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\0';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace Host
