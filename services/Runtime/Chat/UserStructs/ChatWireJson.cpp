#include "services/Runtime/Chat/UserStructs/ChatWireJson.h"

#include <limits>

#include "host/base/Json.h"

namespace Vyn::Chat::Wire {

namespace {

[[noreturn]] void Fail(const char* key, const char* wanted) {
    throw ChatWireError(std::string("\"") + key + "\" is not " + wanted);
}

}  // namespace

Json Parse(std::string_view text) {
    if (text.size() > kMaxBytes) throw ChatWireError("not chat JSON: larger than the limit");
    if (Host::JsonNestingDepth(text, kMaxDepth) > kMaxDepth) throw ChatWireError("not chat JSON: nested too deep");
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) throw ChatWireError("not chat JSON");
    return value;
}

Json ParseObject(std::string_view text, const char* what, bool allowNull) {
    Json value = Parse(text);
    if (value.is_object() || (allowNull && value.is_null())) return value;
    throw ChatWireError(std::string(what) + " is not a JSON object");
}

std::string Dump(const OrderedJson& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const Json* Find(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> OptText(const Json& object, const char* key) {
    const Json* value = Find(object, key);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_string()) Fail(key, "a text");
    return value->get<std::string>();
}

std::string Text(const Json& object, const char* key, std::string fallback) {
    auto text = OptText(object, key);
    return text ? std::move(*text) : std::move(fallback);
}

std::int64_t Int64(const Json& object, const char* key, std::int64_t fallback) {
    const Json* value = Find(object, key);
    if (!value || value->is_null()) return fallback;
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            Fail(key, "a 64-bit integer");
        return static_cast<std::int64_t>(number);
    }
    if (!value->is_number_integer()) Fail(key, "an integer");
    return value->get<std::int64_t>();
}

std::int32_t Int32(const Json& object, const char* key, std::int32_t fallback) {
    const std::int64_t number = Int64(object, key, fallback);
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        Fail(key, "a 32-bit integer");
    return static_cast<std::int32_t>(number);
}

bool Bool(const Json& object, const char* key, bool fallback) {
    const Json* value = Find(object, key);
    if (!value || value->is_null()) return fallback;
    if (!value->is_boolean()) Fail(key, "true or false");
    return value->get<bool>();
}

std::vector<std::string> TextList(const Json& object, const char* key) {
    std::vector<std::string> list;
    const Json* value = OptArray(object, key);
    if (!value) return list;
    list.reserve(value->size());
    for (const Json& item : *value) {
        if (!item.is_string()) Fail(key, "a list of texts");
        list.push_back(item.get<std::string>());
    }
    return list;
}

std::optional<TextMap> OptTextMap(const Json& object, const char* key) {
    const Json* value = OptObject(object, key);
    if (!value) return std::nullopt;
    TextMap map;
    for (const auto& [name, item] : value->items()) {
        if (item.is_null()) {
            map.emplace_back(name, std::string());
            continue;
        }
        if (!item.is_string()) Fail(key, "a map of texts");
        map.emplace_back(name, item.get<std::string>());
    }
    return map;
}

const Json* OptObject(const Json& object, const char* key) {
    const Json* value = Find(object, key);
    if (!value || value->is_null()) return nullptr;
    if (!value->is_object()) Fail(key, "an object");
    return value;
}

const Json* OptArray(const Json& object, const char* key) {
    const Json* value = Find(object, key);
    if (!value || value->is_null()) return nullptr;
    if (!value->is_array()) Fail(key, "a list");
    return value;
}

OrderedJson Value(const std::optional<std::string>& text) {
    return text ? OrderedJson(*text) : OrderedJson();
}

OrderedJson Value(const std::optional<TextMap>& map) {
    if (!map) return OrderedJson();
    OrderedJson object = OrderedJson::object();
    for (const auto& [name, text] : *map) object[name] = text;
    return object;
}

OrderedJson Value(const std::vector<std::string>& list) {
    OrderedJson array = OrderedJson::array();
    for (const auto& text : list) array.push_back(text);
    return array;
}

}  // namespace Vyn::Chat::Wire
