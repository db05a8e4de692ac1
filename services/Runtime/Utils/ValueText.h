// How the services client reads numbers and flags from texts and JSON values: the bounded parse of
// a reply's JSON text, a value's text form (what its typed reads parse) and integer parsing that
// allows surrounding white space and a sign. Never throws (but ReadReply, which says so); any
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Vyn::Utils {

// The deepest nesting of arrays and objects taken in a reply (as in chat stanzas): a deeper text is
// refused before it is parsed, so no copy, comparison or text form of a parsed reply can run out
// of stack.
inline constexpr std::size_t kMaxReplyDepth = 64;
// Whether a reply's text nests deeper than that; its reason text when it does.
std::optional<std::string> TooDeepReply(std::string_view text);

// The JSON value of a reply's text; discarded, with the reason in `error` (when given), for text
// that is not JSON, nests deeper than kMaxReplyDepth or is larger than the host's JSON limit.
nlohmann::json ParseReply(std::string_view text, std::string* error = nullptr);
nlohmann::ordered_json ParseOrderedReply(std::string_view text, std::string* error = nullptr);
// The same, throwing std::invalid_argument with that reason (for readers that report a bad reply
// by what they catch).
nlohmann::json ReadReply(std::string_view text);

// The text form of a JSON value: a string as it is, numbers in invariant form ("42", "3.5"),
// booleans "True" or "False", lists and objects as compact JSON (written without recursion, so at
// any depth); none for null.
std::optional<std::string> ValueText(const nlohmann::json& value);

// A decimal integer with optional white space around it and an optional sign; false for anything
// else, or when it does not fit.
bool TryParseInt64(std::string_view text, std::int64_t& value);
bool TryParseInt32(std::string_view text, std::int32_t& value);
// "true" or "false" in any letter case, with optional white space around it.
bool TryParseBool(std::string_view text, bool& value);

}  // namespace Vyn::Utils
