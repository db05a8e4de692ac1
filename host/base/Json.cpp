#include "host/base/Json.h"

namespace Host {

std::size_t JsonNestingDepth(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return deepest;
}

namespace {
std::optional<nlohmann::json> Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return std::nullopt;
}
}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return Fail(
            error, "JSON text of " + std::to_string(text.size()) + " bytes exceeds " + std::to_string(limits.maxBytes));
    if (JsonNestingDepth(text, limits.maxDepth) > limits.maxDepth)
        return Fail(error, "JSON nests deeper than " + std::to_string(limits.maxDepth));
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return Fail(error, e.what());
    }
}

}  // namespace Host
