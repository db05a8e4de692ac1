#include "host/assets/AssetReferences.h"

#include <nlohmann/json.hpp>

#include "host/assets/Resources.h"

namespace Host {

Object* AssetReferences::ResolveObject(const nlohmann::json&) {
    return nullptr;
}

std::shared_ptr<Object> AssetReferences::ResolveAsset(const nlohmann::json& node) {
    auto it = node.find("asset");
    if (it == node.end() || !it->is_string()) return nullptr;
    return Resources::Load(it->get<std::string>());
}

nlohmann::json AssetReferences::WriteReference(const Object& obj) {
    if (auto* a = dynamic_cast<const Asset*>(&obj); a && !a->path().empty()) return {{"asset", a->path()}};
    return nullptr;
}

}  // namespace Host
