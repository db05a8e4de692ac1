#include "services/Runtime/Network/Http/RedactedLog.h"

#include <cstdint>
#include <vector>

#include "host/base/Text.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn::Network::Http {

bool IsSecretName(std::string_view name) {
    const std::string lower = Host::TextUtil::ToLowerAscii(name);
    if (lower == "authorization" || lower == "cookie" || lower == "set-cookie" || lower == "jwt") return true;
    for (const char* word : {"token", "secret", "password"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

std::string RedactedUrl(std::string_view url) {
    const auto query = url.find('?');
    if (query == std::string_view::npos) return std::string(url);
    const auto fragment = url.find('#', query);
    std::string out(url.substr(0, query + 1));
    const std::string_view params =
        url.substr(query + 1, fragment == std::string_view::npos ? std::string_view::npos : fragment - query - 1);
    std::size_t at = 0;
    while (at <= params.size()) {
        const auto amp = std::min(params.find('&', at), params.size());
        const std::string_view pair = params.substr(at, amp - at);
        const auto eq = pair.find('=');
        if (eq != std::string_view::npos && IsSecretName(pair.substr(0, eq)))
            out += std::string(pair.substr(0, eq + 1)) + "***";
        else
            out += pair;
        if (amp < params.size()) out += '&';
        at = amp + 1;
    }
    if (fragment != std::string_view::npos) out += url.substr(fragment);
    return out;
}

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
