#include "services/Runtime/Utils/DictObject.h"

#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

namespace {
const nlohmann::json* Find(const std::string& key, const DictObject::Map* map) {
    if (!map) return nullptr;
    auto it = map->find(key);
    return it == map->end() ? nullptr : &it->second;
}

std::optional<std::string> TextOf(const std::string& key, const DictObject::Map* map) {
    const nlohmann::json* value = Find(key, map);
    return value ? Utils::ValueText(*value) : std::nullopt;
}
}  // namespace

DictObject::DictObject(const Map* map) {
    if (map) Map::operator=(*map);
}

DictObject DictObject::FromJson(const nlohmann::json& object) {
    DictObject result;
    if (!object.is_object()) return result;
    for (auto it = object.begin(); it != object.end(); ++it) result.emplace(it.key(), it.value());
    return result;
}

DictObject& DictObject::Set(const std::string& key, nlohmann::json value, bool deleteValueNull) {
    if (!value.is_null())
        insert_or_assign(key, std::move(value));
    else if (deleteValueNull)
        erase(key);
    return *this;
}

DictObject& DictObject::Set(const Map* map) {
    if (map)
        for (const auto& [key, value] : *map) insert_or_assign(key, value);
    return *this;
}

nlohmann::json DictObject::Get(const std::string& key, nlohmann::json def) const {
    return Get(key, std::move(def), this);
}

nlohmann::json DictObject::GetObject(const std::string& key, nlohmann::json def) const {
    return Get(key, std::move(def), this);
}

std::optional<std::string> DictObject::GetString(const std::string& key, std::optional<std::string> def) const {
    return GetString(key, std::move(def), this);
}

std::int32_t DictObject::GetInt(const std::string& key, std::int32_t def) const {
    return GetInt(key, def, this);
}

std::int64_t DictObject::GetLong(const std::string& key, std::int64_t def) const {
    std::int64_t value = 0;
    auto text = TextOf(key, this);
    return text && Utils::TryParseInt64(*text, value) ? value : def;
}

bool DictObject::GetBool(const std::string& key, bool def) const {
    return GetBool(key, def, this);
}

nlohmann::json DictObject::Get(const std::string& key, nlohmann::json def, const Map* map) {
    const nlohmann::json* value = Find(key, map);
    return value ? *value : def;
}

nlohmann::json DictObject::GetObject(const std::string& key, nlohmann::json def, const Map* map) {
    return Get(key, std::move(def), map);
}

std::optional<std::string> DictObject::GetString(const std::string& key, std::optional<std::string> def,
                                                 const Map* map) {
    auto text = TextOf(key, map);
    return text ? text : def;
}

std::int32_t DictObject::GetInt(const std::string& key, std::int32_t def, const Map* map) {
    std::int32_t value = 0;
    auto text = TextOf(key, map);
    return text && Utils::TryParseInt32(*text, value) ? value : def;
}

bool DictObject::GetBool(const std::string& key, bool def, const Map* map) {
    bool value = false;
    auto text = TextOf(key, map);
    return text && Utils::TryParseBool(*text, value) ? value : def;
}

nlohmann::json DictObject::GetDictionary(const std::string& key, nlohmann::json def, const Map* map) {
    const nlohmann::json* value = Find(key, map);
    return value && value->is_object() ? *value : def;
}

}  // namespace Vyn
