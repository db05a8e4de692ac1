// Qor::SLSMessageHelper: the pieces of a record's text form, each appended to a builder the caller
// passes: "&name=value" for a number or a text, a list joined with ",", a map as compact JSON.
// Numbers follow the current culture (Host::Culture). Names and values are not escaped. Any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "integration/Script/Analytics/Records/RecordValues.h"

namespace Qor {

class SLSMessageHelper {
public:
    static void AppendParameter(std::string& sb, std::string_view name, std::int32_t value);
    static void AppendParameter(std::string& sb, std::string_view name, std::int64_t value);
    // The shortest text that reads back as the same single, with the culture's decimal separator.
    static void AppendParameter(std::string& sb, std::string_view name, float value);
    static void AppendParameter(std::string& sb, std::string_view name, std::string_view value);
    static void AppendListParameter(std::string& sb, std::string_view name, std::span<const std::int32_t> values);
    // Nothing for a missing or empty map; else "&name=" and the map as one JSON object in its order.
    static void AppendDictionaryParameter(std::string& sb, std::string_view name, const RecordMap* map);

    // A JSON string in quotation marks: '"' and '\' escaped with a backslash, \b \t \n \f \r, and
    // every other character outside printable ASCII as \u with four lower-case hexadecimal digits
    // (UTF-16 units; malformed UTF-8 reads as U+FFFD).
    static void AppendJsonString(std::string& sb, std::string_view text);
};

}  // namespace Qor
