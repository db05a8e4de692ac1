/*
 * Looks up and replaces paths in a registry that is null until set; before then each type counts
 * as unknown.
 */
#include "core/Runtime/Config/CTypeName.h"

#include "common/Runtime/Debug/D.h"
#include "host/base/TypeName.h"

namespace Cfg::H {

bool CTypeName::TryGetAssetPath(std::type_index type, std::string& path) {
    if (!s_Tns) return false;
    const auto it = s_Tns->find(type);
    if (it == s_Tns->end()) return false;
    path = it->second;
    return true;
}

bool CTypeName::SetAssetPath(std::type_index type, std::string path) {
    std::string current;
    // This also proves s_Tns is set, so the assignment below replaces an entry and never inserts
    // one.
    if (!TryGetAssetPath(type, current)) {
        Qor::D::Error("Config type {0} not found", Host::Demangle(type.name()));
        return false;
    }
    (*s_Tns)[type] = std::move(path);
    return true;
}

}  // namespace Cfg::H
