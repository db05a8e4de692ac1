// Vyn::MiniJSON: the services client's never-null text read of one field of a parsed JSON object,
// used wherever a services reply field is read as text. Any thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

namespace Vyn {

class MiniJSON {
public:
    using Map = std::unordered_map<std::string, nlohmann::json>;

    // The field's text form ("42", "True", a text as it is); "" for no map, no such key or a null
    // value.
    static std::string SafeGetString(const Map* map, const std::string& key);
};

}  // namespace Vyn
