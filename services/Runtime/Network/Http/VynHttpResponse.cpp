#include "services/Runtime/Network/Http/VynHttpResponse.h"

#include "services/Runtime/Network/Http/RedactedLog.h"

namespace Vyn::Network::Http {

std::optional<std::string> VynHttpResponse::GetDataAsText() const {
    if (!Data || Data->empty()) return std::nullopt;
    return std::string(Data->begin(), Data->end());
}

std::vector<std::string> VynHttpResponse::ToListString(const Host::Any& value) {
    if (const auto* list = Host::As<std::vector<std::string>>(value)) return *list;
    if (!value.has_value()) return {};
    return {HeaderValueText(value, "")};
}

std::optional<HeaderLists> VynHttpResponse::GetHeadersList() const {
    if (!headers_) return std::nullopt;
    HeaderLists lists;
    for (const auto& [name, value] : *headers_) lists[name] = ToListString(value);
    return lists;
}

}  // namespace Vyn::Network::Http
