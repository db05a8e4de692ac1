// Bounded, non-throwing parsing of JSON text from files and peers (nlohmann::json). Any thread.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Host {

struct JsonLimits {
    std::size_t maxBytes = 64u << 20;
    // Deeper nesting is refused so a hostile text cannot exhaust the stack.
    std::size_t maxDepth = 256;
};

// The deepest array/object nesting of `text` outside strings, counted no further than past `limit`;
// a check before parsing, so that readers that walk a document recursively never see a deeper one.
std::size_t JsonNestingDepth(std::string_view text, std::size_t limit);

// The parsed value, or none with the reason in `error` (when given) for text that is not JSON,
// is larger or nests deeper than the limits.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error = nullptr,
                                        const JsonLimits& limits = {});

}  // namespace Host
