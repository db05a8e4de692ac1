// How the services client reads numbers and flags from texts and JSON values: a value's text form
// (what its typed reads parse) and integer parsing that allows surrounding white space and a sign.
// Never throws; any thread.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Vyn::Utils {

// The text form of a JSON value: a string as it is, numbers in invariant form ("42", "3.5"),
// booleans "True" or "False", lists and objects as compact JSON; none for null.
std::optional<std::string> ValueText(const nlohmann::json& value);

// A decimal integer with optional white space around it and an optional sign; false for anything
// else, or when it does not fit.
bool TryParseInt64(std::string_view text, std::int64_t& value);
bool TryParseInt32(std::string_view text, std::int32_t& value);
// "true" or "false" in any letter case, with optional white space around it.
bool TryParseBool(std::string_view text, bool& value);

}  // namespace Vyn::Utils
