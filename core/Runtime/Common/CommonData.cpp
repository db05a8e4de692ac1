// XML and JSON helpers of Qor::Common.
#include "core/Runtime/Common/CommonData.h"

#include "common/Runtime/Debug/D.h"

namespace Qor::Common {

std::string ParseXmlNodeAttribute(const pugi::xml_node& node, std::string_view attName, std::string_view defaultValue) {
    const pugi::xml_attribute att = node.attribute(std::string(attName).c_str());
    return att ? std::string(att.value()) : std::string(defaultValue);
}

void WriteElementAttribute(pugi::xml_node& xw, std::string_view eName, const std::vector<std::string>& _params) {
    pugi::xml_node element = xw.append_child(std::string(eName).c_str());
    for (std::size_t i = 0; i < _params.size(); i += 2)
        element.append_attribute(_params[i].c_str()) = i + 1 < _params.size() ? _params[i + 1].c_str() : "";
}

void Detail::LogDeserializeFailure(std::string_view content, std::string_view message) {
    // No stack trace is kept for a failed parse; the line keeps its layout with an empty one.
    D::Error("Failed to deserialize " + std::string(content) + ": " + std::string(message) + " \n ");
}

}  // namespace Qor::Common
