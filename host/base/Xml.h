// Bounded, non-throwing parsing of XML text (pugixml). Any thread; a document is used by one
// thread at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace Host {

// The parsed document, or null with the reason and byte offset in `error` (when given) for text
// that is not well-formed XML or is larger than `maxBytes`.
std::unique_ptr<pugi::xml_document> ParseXml(std::string_view text, std::string* error = nullptr,
                                             std::size_t maxBytes = 64u << 20);

}  // namespace Host
