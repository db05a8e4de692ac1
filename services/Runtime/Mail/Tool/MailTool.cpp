#include "services/Runtime/Mail/Tool/MailTool.h"

#include <algorithm>
#include <unordered_set>

#include "host/base/Format.h"
#include "host/base/NumberParse.h"

namespace Vyn::Tool {

namespace {
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}
template <typename T>
T ParseOrZero(std::string_view text) {
    T value{};
    return Host::TryParse(Trimmed(text), value) ? value : T{};
}
}  // namespace

std::vector<std::int64_t> MailTool::GetArrayNewValue(const std::vector<std::int64_t>& array1,
                                                     const std::vector<std::int64_t>& array2) {
    const std::unordered_set<std::int64_t> other(array2.begin(), array2.end());
    std::vector<std::int64_t> out;
    for (const std::int64_t id : array1)
        if (!other.count(id)) out.push_back(id);
    return out;
}

std::string MailTool::ValueText(const nlohmann::json* value) {
    if (!value || value->is_null()) return {};
    if (value->is_string()) return value->get<std::string>();
    if (value->is_boolean()) return value->get<bool>() ? "True" : "False";
    if (value->is_number_integer()) return value->dump();
    if (value->is_number_float()) return Host::Format("{0}", value->get<double>());
    return value->dump();
}

std::string MailTool::MemberText(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it == object.end() ? std::string() : ValueText(&*it);
}

std::int32_t MailTool::ParseInt32(std::string_view text) {
    return ParseOrZero<std::int32_t>(text);
}
std::int64_t MailTool::ParseInt64(std::string_view text) {
    return ParseOrZero<std::int64_t>(text);
}
double MailTool::ParseDouble(std::string_view text) {
    return ParseOrZero<double>(text);
}

std::int64_t MailTool::ToId(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return 0;
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        return d == static_cast<double>(static_cast<std::int64_t>(d)) && d < 9.2e18 && d > -9.2e18
                   ? static_cast<std::int64_t>(d)
                   : 0;
    }
    if (value.is_string()) return ParseInt64(value.get<std::string>());
    return 0;
}

std::vector<std::int64_t> MailTool::IdList(const nlohmann::json* object, const char* key) {
    std::vector<std::int64_t> out;
    if (!object || !object->is_object()) return out;
    const auto it = object->find(key);
    if (it == object->end() || !it->is_array()) return out;
    for (const auto& id : *it) out.push_back(ToId(id));
    return out;
}

std::string MailTool::Join(const std::vector<std::int64_t>& ids, std::size_t start, std::size_t count) {
    std::string out;
    const std::size_t end =
        std::min(ids.size(), count > ids.size() - std::min(start, ids.size()) ? ids.size() : start + count);
    for (std::size_t i = start; i < end; ++i) {
        if (i > start) out += ',';
        out += std::to_string(ids[i]);
    }
    return out;
}

}  // namespace Vyn::Tool
