/*
 * Stores JSON values under text keys and reads them back as text; GetBool parses what GetString
 * returns, so both treat missing keys and nulls alike.
 */
#include "services/Runtime/Core/Args.h"

#include <utility>

#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

bool Args::AddValue(const std::optional<std::string>& key, nlohmann::json value, bool addNull) {
    if (!key) return false;
    if (value.is_null()) {
        if (!addNull) return false;
        // Being text rather than null, this entry makes GetString skip its default.
        value = std::string();
    }
    insert_or_assign(*key, std::move(value));
    return true;
}

std::optional<std::string> Args::GetString(const std::optional<std::string>& key,
                                           std::optional<std::string> def) const {
    if (!key) return def;
    const auto it = find(*key);
    // AddValue stores no null, but the inherited map operations and the copying constructor can.
    if (it == end() || it->second.is_null()) return def;
    return Utils::ValueText(it->second);
}

bool Args::GetBool(const std::optional<std::string>& key, bool def) const {
    if (!key) return def;
    const std::string text = GetString(key).value_or(std::string());
    bool value = false;
    return Utils::TryParseBool(text, value) ? value : def;
}

}  // namespace Vyn
