// Vyn::Chat::Wire: how the chat protocol's records are read and written. Stanzas come from the chat
// proxy, so every read is bounded and checked: a member of the wrong kind or out of range throws
// ChatWireError naming the key, never a value; absent members and null keep the record's default.
// Written JSON is compact and never fails on bad UTF-8 (it is replaced). Any thread.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/Runtime/Utils/ValueText.h"

namespace Vyn::Chat {

// A stanza or inner record that is not what the protocol says.
class ChatWireError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A map of text to text as the app filled it, in its order.
using TextMap = std::vector<std::pair<std::string, std::string>>;

namespace Wire {

// Read values keep the sender's member order, so that maps read and written again stay as they came.
using Json = nlohmann::ordered_json;
using OrderedJson = nlohmann::ordered_json;

// Limits of one stanza and of each inner text parsed from it.
inline constexpr std::size_t kMaxBytes = 1u << 20;
inline constexpr std::size_t kMaxDepth = Vyn::Utils::kMaxReplyDepth;  // that of every services reply

// The JSON value of `text` within the limits; throws ChatWireError when it is not JSON.
Json Parse(std::string_view text);
// The value of `text`, which must be a JSON object (or null when `allowNull`); `what` names it.
Json ParseObject(std::string_view text, const char* what, bool allowNull = false);
std::string Dump(const OrderedJson& value);

// The member, or null when absent; `object` must be an object.
const Json* Find(const Json& object, const char* key);
// Readers of one member: absent or null gives the fallback.
std::optional<std::string> OptText(const Json& object, const char* key);
std::string Text(const Json& object, const char* key, std::string fallback = {});
std::int32_t Int32(const Json& object, const char* key, std::int32_t fallback = 0);
std::int64_t Int64(const Json& object, const char* key, std::int64_t fallback = 0);
bool Bool(const Json& object, const char* key, bool fallback = false);
std::vector<std::string> TextList(const Json& object, const char* key);
std::optional<TextMap> OptTextMap(const Json& object, const char* key);
// The member as an object (absent or null: none).
const Json* OptObject(const Json& object, const char* key);
// The member as an array (absent or null: none).
const Json* OptArray(const Json& object, const char* key);

// Writers of values that may be null.
OrderedJson Value(const std::optional<std::string>& text);
OrderedJson Value(const std::optional<TextMap>& map);
OrderedJson Value(const std::vector<std::string>& list);

}  // namespace Wire
}  // namespace Vyn::Chat
