/*
 * Reads a manifest's JSON into a sorted map from bundle name to its direct dependencies and
 * answers dependency queries from that map. Parse fills the map and hands out the manifest only
 * when the whole document has the expected form, so a bad record yields no partial manifest. The
 * queries return copies and leave the map as it is.
 */
#include "host/assets/AssetBundleManifest.h"

#include <nlohmann/json.hpp>
#include <set>

#include "host/reflect/TypeRegistration.h"

namespace Host {

namespace {
const TypeRegistration kManifest =
    RegisterType<AssetBundleManifest>("Host.AssetBundleManifest").Base<Asset>().Module("Host");
}

AssetBundleManifest::~AssetBundleManifest() = default;

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view text, std::string& error) {
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    auto bundles = doc.is_object() ? doc.find("bundles") : doc.end();
    if (doc.is_discarded() || !doc.is_object() || bundles == doc.end() || !bundles->is_object()) {
        error = "is not a manifest: \"bundles\" is not an object";
        return nullptr;
    }
    auto manifest = std::make_shared<AssetBundleManifest>();
    for (const auto& [name, record] : bundles->items()) {
        auto deps = record.is_object() ? record.find("dependencies") : record.end();
        if (!record.is_object() || deps == record.end() || !deps->is_array()) {
            error = "is not a manifest: bundle \"" + name + "\" has no dependency list";
            return nullptr;
        }
        // Indexing creates the map entry even when the list is empty, so a bundle without
        // dependencies is still named by GetAllAssetBundles.
        std::vector<std::string>& list = manifest->direct_[name];
        for (const auto& d : *deps) {
            if (!d.is_string()) {
                error = "is not a manifest: a dependency of \"" + name + "\" is not a name";
                return nullptr;
            }
            list.push_back(d.get<std::string>());
        }
    }
    return manifest;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    out.reserve(direct_.size());
    for (const auto& [name, deps] : direct_) out.push_back(name);
    return out;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
    auto it = direct_.find(bundle);
    return it != direct_.end() ? it->second : std::vector<std::string>{};
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
    std::vector<std::string> out;
    // Seeding the set with the bundle itself keeps it out of the result when a cycle leads back.
    // With A: [B, C], B: [D] and D: [A], asking for A gives B, D, C.
    std::set<std::string, std::less<>> seen{std::string(bundle)};
    // An explicit stack keeps a long chain from running deep.
    std::vector<std::pair<const std::vector<std::string>*, std::size_t>> stack;
    if (auto it = direct_.find(bundle); it != direct_.end()) stack.push_back({&it->second, 0});
    while (!stack.empty()) {
        auto& [list, next] = stack.back();
        if (next == list->size()) {
            stack.pop_back();
            continue;
        }
        // The index is advanced before the push below, which may move the stack's elements; `dep`
        // refers into the map and stays valid.
        const std::string& dep = (*list)[next++];
        if (!seen.insert(dep).second) continue;
        out.push_back(dep);
        if (auto it = direct_.find(dep); it != direct_.end()) stack.push_back({&it->second, 0});
    }
    return out;
}

}  // namespace Host
