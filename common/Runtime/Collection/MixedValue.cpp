#include "common/Runtime/Collection/MixedValue.h"

#include <string>

#include "common/Runtime/Debug/D.h"
#include "host/base/TypeName.h"

namespace Qor::Detail {

std::string ShortTypeName(std::type_index type) {
    if (type == typeid(std::string)) return "string";
    const std::string full = Host::Demangle(type.name());
    // The last name outside template arguments: "Host::Ref<Host::Object>" gives "Ref<Host::Object>".
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

void ReportMixedValueMismatch(std::optional<std::type_index> held, std::type_index wanted) {
    // An empty variant has no held type; "null" stands in its place.
    const std::string heldName = held ? ShortTypeName(*held) : std::string("null");
    D::Error("MixedValue类型是" + heldName + "，期望" + ShortTypeName(wanted));
}

}  // namespace Qor::Detail
