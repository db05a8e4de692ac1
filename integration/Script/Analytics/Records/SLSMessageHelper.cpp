#include "integration/Script/Analytics/Records/SLSMessageHelper.h"

#include <charconv>

#include "host/base/Culture.h"
#include "host/base/NumberFormatter.h"
#include "host/base/Utf8.h"

namespace Qor {

namespace {

void AppendName(std::string& sb, std::string_view name) {
    sb += '&';
    sb += name;
    sb += '=';
}

template <typename T>
void AppendDecimal(std::string& sb, T value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    sb.append(digits, end);
}

void AppendUnit(std::string& sb, char16_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char escape[6] = {
        '\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
    sb.append(escape, 6);
}

}  // namespace

void SLSMessageHelper::AppendParameter(std::string& sb, std::string_view name, std::int32_t value) {
    AppendName(sb, name);
    AppendDecimal(sb, value);
}

void SLSMessageHelper::AppendParameter(std::string& sb, std::string_view name, std::int64_t value) {
    AppendName(sb, name);
    AppendDecimal(sb, value);
}

void SLSMessageHelper::AppendParameter(std::string& sb, std::string_view name, float value) {
    AppendName(sb, name);
    Host::AppendFloat(sb, value, {}, *Host::Culture::Current());
}

void SLSMessageHelper::AppendParameter(std::string& sb, std::string_view name, std::string_view value) {
    AppendName(sb, name);
    sb += value;
}

void SLSMessageHelper::AppendListParameter(std::string& sb, std::string_view name,
                                           std::span<const std::int32_t> values) {
    AppendName(sb, name);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) sb += ',';
        AppendDecimal(sb, values[i]);
    }
}

void SLSMessageHelper::AppendDictionaryParameter(std::string& sb, std::string_view name, const RecordMap* map) {
    if (!map || map->empty()) return;
    AppendName(sb, name);
    sb += '{';
    bool first = true;
    for (const auto& [key, value] : *map) {
        if (!first) sb += ',';
        first = false;
        AppendJsonString(sb, key);
        sb += ':';
        AppendJsonString(sb, value);
    }
    sb += '}';
}

void SLSMessageHelper::AppendJsonString(std::string& sb, std::string_view text) {
    sb += '"';
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte >= 0x20 && byte < 0x7F) {
            if (byte == '"' || byte == '\\') sb += '\\';
            sb += static_cast<char>(byte);
            ++pos;
            continue;
        }
        const char32_t cp = Host::Utf8::Decode(text, pos);
        switch (cp) {
            case U'\b': sb += "\\b"; break;
            case U'\t': sb += "\\t"; break;
            case U'\n': sb += "\\n"; break;
            case U'\f': sb += "\\f"; break;
            case U'\r': sb += "\\r"; break;
            default:
                if (cp >= 0x10000) {
                    const char32_t v = cp - 0x10000;
                    AppendUnit(sb, static_cast<char16_t>(0xD800 + (v >> 10)));
                    AppendUnit(sb, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
                } else {
                    AppendUnit(sb, static_cast<char16_t>(cp));
                }
        }
    }
    sb += '"';
}

}  // namespace Qor
