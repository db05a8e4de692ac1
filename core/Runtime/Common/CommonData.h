// Qor::Common XML and JSON helpers: attributes read and written on pugixml nodes, and values read
// from JSON text with a logged default on failure. Any thread.
#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Qor::Common {

namespace Detail {
void LogDeserializeFailure(std::string_view content, std::string_view message);
}  // namespace Detail

// --- XML and JSON ---------------------------------------------------------------------
std::string ParseXmlNodeAttribute(const pugi::xml_node& node, std::string_view attName, std::string_view defaultValue);
template <typename T, typename Parse>
T ParseXmlNodeAttribute(const pugi::xml_node& node, std::string_view attName, T defaultValue, Parse&& parseFun) {
    const pugi::xml_attribute att = node.attribute(std::string(attName).c_str());
    return att ? parseFun(std::string(att.value())) : defaultValue;
}
// Appends one element `eName` to `xw` with the name-value pairs of `_params` as attributes.
void WriteElementAttribute(pugi::xml_node& xw, std::string_view eName, const std::vector<std::string>& _params);
// T read from JSON, or T's default for an empty text or a failure (logged).
template <typename T>
T SafeDeserialize(std::string_view content) {
    if (content.empty()) return T{};
    try {
        return nlohmann::json::parse(content).get<T>();
    } catch (const std::exception& e) {
        Detail::LogDeserializeFailure(content, e.what());
        return T{};
    }
}

}  // namespace Qor::Common
