// Vyn::DictObject: a map from text keys to JSON values with typed reads that fall back to a
// default and chained writes; the base of the services client's JSON-backed records. The static
// forms read any such map (or none). Reads never throw. Not synchronised: one thread at a time.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>

namespace Vyn {

class DictObject : public std::unordered_map<std::string, nlohmann::json> {
public:
    using Map = std::unordered_map<std::string, nlohmann::json>;

    DictObject() = default;
    // A copy of `map`'s entries; none gives an empty object.
    explicit DictObject(const Map* map);
    // The members of a JSON object; anything else gives an empty object.
    static DictObject FromJson(const nlohmann::json& object);

    // Stores a non-null value under `key`. A null value removes the key only with
    // `deleteValueNull`, and otherwise leaves what is stored.
    DictObject& Set(const std::string& key, nlohmann::json value, bool deleteValueNull = false);
    // Copies every entry of `map` in, replacing equal keys; none changes nothing.
    DictObject& Set(const Map* map);

    // The stored value, or `def` when the key is missing.
    nlohmann::json Get(const std::string& key, nlohmann::json def) const;
    nlohmann::json GetObject(const std::string& key, nlohmann::json def = nullptr) const;
    // The stored value's text form; `def` when missing or null.
    std::optional<std::string> GetString(const std::string& key, std::optional<std::string> def = std::nullopt) const;
    // The text form parsed; `def` when missing, null or not parsing.
    std::int32_t GetInt(const std::string& key, std::int32_t def = -1) const;
    std::int64_t GetLong(const std::string& key, std::int64_t def = -1) const;
    bool GetBool(const std::string& key, bool def = false) const;

    // The same reads of any map; `def` for a missing map.
    static nlohmann::json Get(const std::string& key, nlohmann::json def, const Map* map);
    static nlohmann::json GetObject(const std::string& key, nlohmann::json def, const Map* map);
    static std::optional<std::string> GetString(const std::string& key, std::optional<std::string> def, const Map* map);
    static std::int32_t GetInt(const std::string& key, std::int32_t def, const Map* map);
    static bool GetBool(const std::string& key, bool def, const Map* map);
    // The stored value when it is a JSON object; `def` otherwise.
    static nlohmann::json GetDictionary(const std::string& key, nlohmann::json def, const Map* map);
};

}  // namespace Vyn
