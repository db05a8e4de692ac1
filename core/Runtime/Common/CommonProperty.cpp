/*
 * Turns the property list into a lookup map once; later edits to the list do not reach a built
 * map.
 */
#include "core/Runtime/Common/CommonProperty.h"

namespace Qor {

const std::unordered_map<std::string, std::string>* CommonProperty::Properties() {
    if (!bInited) Build();
    return config ? &*config : nullptr;
}

void CommonProperty::Build() {
    bInited = true;
    if (properties.empty()) return;
    config.emplace();
    for (const Property& p : properties) (*config)[p.key] = p.value;
}

}  // namespace Qor
