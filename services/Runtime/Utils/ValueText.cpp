#include "services/Runtime/Utils/ValueText.h"

#include <limits>
#include <stdexcept>
#include <vector>

#include "host/base/Format.h"
#include "host/base/Json.h"
#include "host/base/NumberParse.h"
#include "host/base/Text.h"

namespace Vyn::Utils {

namespace {

template <class Json>
Json ParseBounded(std::string_view text, std::string* error) {
    if (const std::size_t cap = Host::JsonLimits{}.maxBytes; text.size() > cap) {
        if (error) *error = "the reply is larger than " + std::to_string(cap) + " bytes";
        return Json(Json::value_t::discarded);
    }
    if (auto deep = TooDeepReply(text)) {
        if (error) *error = std::move(*deep);
        return Json(Json::value_t::discarded);
    }
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded() && error) *error = "the reply is not JSON";
    return value;
}

// Compact JSON of a list or an object, walked with a stack of its open containers: a scalar is
// written by the library as it is, every container here, so that no depth reaches the call stack.
std::string CompactText(const nlohmann::json& root) {
    using Json = nlohmann::json;
    struct Open {
        const Json* container;
        Json::const_iterator next;
    };
    std::string out;
    std::vector<Open> open;
    const auto write = [&](const Json& value) {
        if (value.is_structured()) {
            out += value.is_object() ? '{' : '[';
            open.push_back({&value, value.cbegin()});
        } else {
            out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
    };
    write(root);
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next == top.container->cend()) {
            out += top.container->is_object() ? '}' : ']';
            open.pop_back();
            continue;
        }
        if (top.next != top.container->cbegin()) out += ',';
        const auto item = top.next++;
        if (top.container->is_object())
            out += Json(item.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
        write(*item);  // may grow `open`: `top` is not used after it
    }
    return out;
}

}  // namespace

std::optional<std::string> TooDeepReply(std::string_view text) {
    if (Host::JsonNestingDepth(text, kMaxReplyDepth) <= kMaxReplyDepth) return std::nullopt;
    return "the reply nests deeper than " + std::to_string(kMaxReplyDepth);
}

nlohmann::json ParseReply(std::string_view text, std::string* error) {
    return ParseBounded<nlohmann::json>(text, error);
}

nlohmann::ordered_json ParseOrderedReply(std::string_view text, std::string* error) {
    return ParseBounded<nlohmann::ordered_json>(text, error);
}

nlohmann::json ReadReply(std::string_view text) {
    std::string error;
    nlohmann::json value = ParseReply(text, &error);
    if (value.is_discarded()) throw std::invalid_argument(error);
    return value;
}

std::optional<std::string> ValueText(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded: return std::nullopt;
        case nlohmann::json::value_t::string: return value.get_ref<const std::string&>();
        case nlohmann::json::value_t::boolean: return value.get<bool>() ? "True" : "False";
        case nlohmann::json::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float: return Host::Format("{0}", value.get<double>());
        default: return CompactText(value);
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
