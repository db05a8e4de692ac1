/*
 * Parses XML text into a document its caller owns, reporting failure by a null result and an
 * optional message.
 */
#include "host/base/Xml.h"

namespace Host {

std::unique_ptr<pugi::xml_document> ParseXml(std::string_view text, std::string* error, std::size_t maxBytes) {
    if (text.size() > maxBytes) {
        if (error) *error = "XML text of " + std::to_string(text.size()) + " bytes exceeds " + std::to_string(maxBytes);
        return nullptr;
    }
    auto doc = std::make_unique<pugi::xml_document>();
    // load_buffer parses its own copy, so the document does not depend on the caller's text
    // afterwards.
    const pugi::xml_parse_result result = doc->load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!result) {
        if (error) *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return nullptr;
    }
    return doc;
}

}  // namespace Host
