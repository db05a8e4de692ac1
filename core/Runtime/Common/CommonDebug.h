// Qor::Common debug texts: sequences and maps written out for log lines, on one line or one
// element per indented line. Any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/Runtime/Common/CommonText.h"  // Detail::AppendText

namespace Qor::Common {

namespace Detail {
// A keyed container, as opposed to a plain sequence.
template <typename T>
concept IsMap = requires {
    typename T::mapped_type;
};
}  // namespace Detail

// --- Debug texts ----------------------------------------------------------------------
// "[a, b]" of a sequence; "[k:v, k:v]" of a map.
template <typename Range>
requires(!Detail::IsMap<Range>) std::string ToDebuggingStr(const Range& list, std::string_view separator = ", ") {
    std::string out = "[";
    bool first = true;
    for (const auto& item : list) {
        if (!first) out += separator;
        first = false;
        Detail::AppendText(out, item);
    }
    out += ']';
    return out;
}
template <typename Map>
requires Detail::IsMap<Map> std::string ToDebuggingStr(const Map& map) {
    std::string out = "[";
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) out += ", ";
        first = false;
        Detail::AppendText(out, key);
        out += ':';
        Detail::AppendText(out, value);
    }
    out += ']';
    return out;
}
std::string GetIndentByLeven(int indentLevel = 0, std::string_view indentBase = "    ");
template <typename Range>
std::string LogCollectionString(const Range& obList, int indentLevel = 0) {
    const std::string indent = GetIndentByLeven(indentLevel);
    std::string out;
    for (const auto& item : obList) {
        out += indent;
        Detail::AppendText(out, item);
        out += ",\n";
    }
    return out;
}
template <typename Map>
std::string LogDictionaryString(
    const Map& map, int indentLevel = 0,
    const std::function<std::string(const typename Map::mapped_type&)>& valueStringFun = nullptr) {
    const std::string indent = GetIndentByLeven(indentLevel);
    std::string out;
    for (const auto& [key, value] : map) {
        out += indent;
        Detail::AppendText(out, key);
        out += " = ";
        if (valueStringFun)
            out += valueStringFun(value);
        else
            Detail::AppendText(out, value);
        out += ",\n";
    }
    return out;
}

}  // namespace Qor::Common
