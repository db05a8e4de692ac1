// Vyn::Args: an argument map from text keys to values, with typed reads that fall back to a
// default and never fail (the options of login screens derive from it). An absent key is none;
// an absent value is JSON null. One thread at a time.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>

namespace Vyn {

class Args : public std::unordered_map<std::string, nlohmann::json> {
public:
    using Map = std::unordered_map<std::string, nlohmann::json>;

    Args() = default;
    // A copy of the given entries.
    explicit Args(const Map& dictionary) : Map(dictionary) {}

    // False for an absent key, or an absent value without `addNull`; otherwise stores the value
    // (an absent one as "") in place of an earlier one and answers true.
    bool AddValue(const std::optional<std::string>& key, nlohmann::json value, bool addNull = true);
    // `def` for an absent or missing key or an absent value; otherwise the value's text form.
    std::optional<std::string> GetString(const std::optional<std::string>& key,
                                         std::optional<std::string> def = std::nullopt) const;
    // The value's text form read as "true" or "false" in any letter case, blanks around it
    // ignored; `def` for an absent key or any other text.
    bool GetBool(const std::optional<std::string>& key, bool def = false) const;
};

}  // namespace Vyn
