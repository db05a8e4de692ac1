/*
 * Turns an XML key text into decoded values, one slot for each entry of kKeyElementNames at the
 * same index. Elements are looked for directly under the root; unknown names are skipped, and a
 * slot left empty means that the element did not occur, so the caller decides which ones it needs.
 */
#include "network/Crypto/RsaKeyXml.h"

#include <string>

#include "host/base/Base64.h"
#include "host/base/Xml.h"
#include "network/Crypto/CryptoExceptions.h"

namespace Crypto::Detail {

namespace {

// Key texts are a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxKeyText = 1u << 20;

}  // namespace

std::optional<std::array<std::optional<Host::Bytes>, kKeyElementCount>> ReadKeyElements(std::string_view xmlString) {
    std::string error;
    const auto doc = Host::ParseXml(xmlString, &error, kMaxKeyText);
    if (!doc) throw XmlException("The key text is not well-formed XML: " + error);
    const pugi::xml_node root = doc->document_element();
    if (std::string_view(root.name()) != "RSAKeyValue") return std::nullopt;
    std::array<std::optional<Host::Bytes>, kKeyElementCount> values;
    for (const pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        for (std::size_t i = 0; i < kKeyElementCount; ++i) {
            if (child.name() != kKeyElementNames[i]) continue;
            auto decoded = Host::Base64::Decode(child.text().get());
            if (!decoded)
                throw FormatException("The value of the key element " + std::string(kKeyElementNames[i]) +
                                      " is not valid Base64.");
            // An empty value fills the slot too. A repeated name overwrites the earlier value, yet
            // that one must also have been valid Base64 to get this far.
            values[i] = std::move(*decoded);
        }
    }
    return values;
}

}  // namespace Crypto::Detail
