#include "services/Runtime/Auth/ReplyValues.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "host/base/Text.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn::ReplyValues {

namespace {
[[noreturn]] void Fail(const nlohmann::json& value, const char* kind) {
    std::string shown = value.is_string() ? "the text \"" + value.get<std::string>() + "\"" : value.type_name();
    throw std::invalid_argument(shown + " is not " + kind);
}
}  // namespace

bool ToBool(const nlohmann::json& value) {
    if (value.is_null()) return false;
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) return value.get<std::int64_t>() != 0;
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() != 0;
    if (value.is_number_float()) return value.get<double>() != 0.0;
    bool flag = false;
    if (value.is_string() && Utils::TryParseBool(value.get<std::string>(), flag)) return flag;
    Fail(value, "a flag");
}

std::int64_t ToInt64(const nlohmann::json& value) {
    if (value.is_null()) return 0;
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) Fail(value, "in range");
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_float()) {
        const double rounded = std::nearbyint(value.get<double>());  // the default mode: halves to even
        if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
            Fail(value, "in range");
        return static_cast<std::int64_t>(rounded);
    }
    std::int64_t number = 0;
    if (value.is_string() && Utils::TryParseInt64(value.get<std::string>(), number)) return number;
    Fail(value, "an integer");
}

std::int32_t ToInt32(const nlohmann::json& value) {
    const std::int64_t number = ToInt64(value);
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        Fail(value, "a 32-bit integer");
    return static_cast<std::int32_t>(number);
}

const nlohmann::json* Find(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string Text(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* value = Find(object, key);
    return value ? Utils::ValueText(*value).value_or("") : std::string();
}

const nlohmann::json& Required(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* value = Find(object, key);
    if (!value) throw std::invalid_argument("the member \"" + std::string(key) + "\" is missing");
    return *value;
}

std::optional<std::vector<nlohmann::json>> List(const nlohmann::json& value) {
    if (!value.is_array()) return std::nullopt;
    return std::vector<nlohmann::json>(value.begin(), value.end());
}

std::optional<nlohmann::json> Parse(const std::string& text, std::string& error) {
    if (auto deep = Utils::TooDeepReply(text)) {
        error = std::move(*deep);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        // The parser quotes what it read last, which may be part of a credential.
        error = e.what();
        if (const auto cut = error.find("; last read"); cut != std::string::npos) error.resize(cut);
        return std::nullopt;
    }
}

}  // namespace Vyn::ReplyValues
