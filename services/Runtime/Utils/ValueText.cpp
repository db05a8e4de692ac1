#include "services/Runtime/Utils/ValueText.h"

#include <limits>

#include "host/base/Format.h"
#include "host/base/NumberParse.h"
#include "host/base/Text.h"

namespace Vyn::Utils {

std::optional<std::string> ValueText(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded: return std::nullopt;
        case nlohmann::json::value_t::string: return value.get_ref<const std::string&>();
        case nlohmann::json::value_t::boolean: return value.get<bool>() ? "True" : "False";
        case nlohmann::json::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float: return Host::Format("{0}", value.get<double>());
        default: return value.dump();
    }
}

bool TryParseInt64(std::string_view text, std::int64_t& value) {
    const std::string trimmed = Host::TextUtil::Trim(text);
    return Host::TryParse(trimmed, value);
}

bool TryParseInt32(std::string_view text, std::int32_t& value) {
    std::int64_t wide = 0;
    if (!TryParseInt64(text, wide) || wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(wide);
    return true;
}

bool TryParseBool(std::string_view text, bool& value) {
    const std::string trimmed = Host::TextUtil::ToLowerInvariant(Host::TextUtil::Trim(text));
    if (trimmed != "true" && trimmed != "false") return false;
    value = trimmed == "true";
    return true;
}

}  // namespace Vyn::Utils
