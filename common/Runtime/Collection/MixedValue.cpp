#include "common/Runtime/Collection/MixedValue.h"

#include <string>

#include "common/Runtime/Debug/D.h"
#include "host/base/TypeName.h"

namespace Qor::Detail {

std::string ShortTypeName(std::type_index type) {
    if (type == typeid(std::string)) return "string";
    return Host::ShortTypeName(Host::Demangle(type.name()));
}

void ReportMixedValueMismatch(std::optional<std::type_index> held, std::type_index wanted) {
    // An empty variant has no held type; "null" stands in its place.
    const std::string heldName = held ? ShortTypeName(*held) : std::string("null");
    D::Error("MixedValue类型是" + heldName + "，期望" + ShortTypeName(wanted));
}

}  // namespace Qor::Detail
