#include "services/Runtime/Utils/MiniJSON.h"

#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

std::string MiniJSON::SafeGetString(const Map* map, const std::string& key) {
    if (!map) return {};
    const auto it = map->find(key);
    if (it == map->end()) return {};
    return Utils::ValueText(it->second).value_or("");
}

}  // namespace Vyn
