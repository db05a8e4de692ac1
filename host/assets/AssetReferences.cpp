/*
 * Turns {"asset": path} nodes into loaded assets and assets back into such nodes, asking Resources
 * before the loaded bundles, so a path found in both comes from Resources.
 */
#include "host/assets/AssetReferences.h"

#include <nlohmann/json.hpp>

#include "host/assets/AssetBundle.h"
#include "host/assets/Resources.h"

namespace Host {

Object* AssetReferences::ResolveObject(const nlohmann::json&) {
    return nullptr;
}

std::shared_ptr<Object> AssetReferences::ResolveAsset(const nlohmann::json& node) {
    auto it = node.find("asset");
    if (it == node.end() || !it->is_string()) return nullptr;
    const std::string& path = it->get_ref<const std::string&>();
    if (auto asset = Resources::Load(path)) return asset;
    return AssetBundle::FindLoadedAsset(path);
}

nlohmann::json AssetReferences::WriteReference(const Object& obj) {
    // An object that is no asset, or an asset without a path, is written as JSON null.
    if (auto* a = dynamic_cast<const Asset*>(&obj); a && !a->path().empty()) return {{"asset", a->path()}};
    return nullptr;
}

}  // namespace Host
