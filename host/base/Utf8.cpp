/*
 * Converts between UTF-8 bytes, code points and UTF-16 units. Decode does the reading of UTF-8 and
 * Append the writing; the other functions loop over one or both until the input is used up. Decode
 * moves the position by at least one byte per call, which is what ends those loops, and each loop
 * checks the position against the size before calling it.
 */
#include "host/base/Utf8.h"

namespace Host::Utf8 {

char32_t Decode(std::string_view s, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    // The smallest value that needs this length. A lower result is an overlong form: C0 80 decodes
    // to 0, below 0x80, and is rejected.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // Tested before the loop below, so that reading pos + i stays inside the view.
    if (pos + len > s.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            // Steps over the lead byte alone, so the byte that broke the sequence is read next as
            // a possible lead: E2 41 42 gives U+FFFD, "A", "B".
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += len;
    return cp;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: the top bits (3) go into the lead byte and the low six (0x29) into
        // the continuation byte.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(char32_t cp) {
    std::string s;
    Append(s, cp);
    return s;
}

bool IsValid(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t start = pos;
        const char32_t cp = Decode(s, pos);
        // A genuine U+FFFD in the text is three bytes long; a replacement for a bad byte is one.
        if (cp == kReplacement && pos - start == 1) return false;
    }
    return true;
}

std::string Sanitize(std::string_view s) {
    std::string out;
    // Only a starting size: one malformed byte grows to the three bytes of U+FFFD.
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) Append(out, Decode(s, pos));
    return out;
}

std::size_t CodePointCount(std::string_view s) {
    std::size_t n = 0;
    std::size_t pos = 0;
    while (pos < s.size()) {
        Decode(s, pos);
        ++n;
    }
    return n;
}

std::vector<char32_t> ToCodePoints(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) out.push_back(Decode(s, pos));
    return out;
}

std::string FromCodePoints(const std::vector<char32_t>& cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps) Append(out, cp);
    return out;
}

std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        char32_t cp = Decode(s, pos);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600; its upper ten bits give D83D and its lower ten DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string FromUtf16(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            Append(out, cp);
            // The low surrogate was consumed with the high one; without this step it would be read
            // again as a lone surrogate.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            Append(out, kReplacement);
        } else {
            Append(out, u);
        }
    }
    return out;
}

// Counts the units ToUtf16 would produce without building the string.
std::size_t Utf16Length(std::string_view s) {
    std::size_t n = 0;
    std::size_t pos = 0;
    while (pos < s.size()) n += Decode(s, pos) >= 0x10000 ? 2 : 1;
    return n;
}

}  // namespace Host::Utf8
