// UTF-8 and UTF-16 helpers. Texts are UTF-8 everywhere; malformed input is read as U+FFFD, never
// as undefined behaviour. Any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Host::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Reads the code point at `pos` and moves `pos` past it. A malformed sequence (bad lead or
// continuation byte, overlong form, surrogate, beyond U+10FFFF, truncated) yields U+FFFD and
// advances by one byte. Requires pos < text.size().
char32_t Decode(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of `cp`; surrogates and values beyond U+10FFFF append U+FFFD.
void Append(std::string& out, char32_t cp);
std::string Encode(char32_t cp);

bool IsValid(std::string_view text);

// `text` with every malformed sequence replaced by U+FFFD.
std::string Sanitize(std::string_view text);

// Number of code points (malformed bytes count one each).
std::size_t CodePointCount(std::string_view text);

std::vector<char32_t> ToCodePoints(std::string_view text);
std::string FromCodePoints(const std::vector<char32_t>& cps);

// UTF-16 forms, for stored formats and peers that count 16-bit units.
std::u16string ToUtf16(std::string_view text);
// Lone surrogates become U+FFFD.
std::string FromUtf16(std::u16string_view text);
std::size_t Utf16Length(std::string_view text);

}  // namespace Host::Utf8
