#include "services/Runtime/Network/Http/RedactedLog.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "services/Runtime/Utils/ValueText.h"

namespace Vyn::Network::Http {

std::string HeaderValueText(const Host::Any& value, std::string def) {
    if (!value.has_value()) return def;
    if (const auto* text = Host::As<std::string>(value)) return *text;
    if (const auto* text = Host::As<const char*>(value)) return *text ? *text : def;
    if (const auto* list = Host::As<std::vector<std::string>>(value))
        return list->empty() ? std::string() : list->front();
    if (const auto* flag = Host::As<bool>(value)) return *flag ? "True" : "False";
    if (const auto* n = Host::As<int>(value)) return std::to_string(*n);
    if (const auto* n = Host::As<std::int64_t>(value)) return std::to_string(*n);
    if (const auto* n = Host::As<double>(value)) return Utils::ValueText(nlohmann::json(*n)).value_or(def);
    return def;
}

namespace {
template <typename Map, typename Text>
std::string Redacted(const Map& headers, Text text) {
    std::string out = "{";
    for (const auto& [name, value] : headers) {
        if (out.size() > 1) out += ", ";
        out += name + ": " + (IsSecretName(name) ? std::string("***") : text(value));
    }
    return out + "}";
}
}  // namespace

std::string RedactedHeaders(const ObjectMap& headers) {
    return Redacted(headers, [](const Host::Any& value) { return HeaderValueText(value, ""); });
}

std::string RedactedHeaders(const HeaderLists& headers) {
    return Redacted(headers, [](const std::vector<std::string>& values) {
        std::string joined;
        for (const auto& value : values) joined += (joined.empty() ? "" : ",") + value;
        return joined;
    });
}

}  // namespace Vyn::Network::Http
