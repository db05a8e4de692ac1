// Vyn::ReplyValues: how the accounts and login side reads the members of the services' JSON
// replies: texts never fail; flags and integers accept their JSON kinds and their texts, and
// anything else is a conversion failure (thrown as std::invalid_argument, which every reader
// catches and logs). Any thread.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vyn::ReplyValues {

// JSON true/false, "True"/"False" in any letter case, a number (non-zero is true); null is false.
bool ToBool(const nlohmann::json& value);
// A JSON integer, an integer text, or a fractional number rounded to the nearest integer (halves to
// even); null is 0; out of range fails.
std::int64_t ToInt64(const nlohmann::json& value);
std::int32_t ToInt32(const nlohmann::json& value);

// The member's text form; "" when the object lacks it, it is null, or `object` is no object.
std::string Text(const nlohmann::json& object, std::string_view key);
// The member; throws (a missing member) when the object lacks it.
const nlohmann::json& Required(const nlohmann::json& object, std::string_view key);
// The member, or null when absent.
const nlohmann::json* Find(const nlohmann::json& object, std::string_view key);
// A list member's items; none when the value is no list.
std::optional<std::vector<nlohmann::json>> List(const nlohmann::json& value);

// The text read as a JSON value; none (with the reason in `error`) when it is not JSON.
std::optional<nlohmann::json> Parse(const std::string& text, std::string& error);

}  // namespace Vyn::ReplyValues
