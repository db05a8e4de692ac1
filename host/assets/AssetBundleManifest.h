// Host::AssetBundleManifest: the main bundle's record of every bundle and the bundles each one
// depends on, read from its asset "AssetBundleManifest" ({"bundles": {"<name>": {"dependencies":
// ["<name>", ...]}}}). Main thread; it never changes once read.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets/Asset.h"

namespace Host {

class AssetBundleManifest : public Asset {
public:
    ~AssetBundleManifest() override;

    // The manifest a manifest entry holds; none and `error` when it is not one.
    static std::shared_ptr<AssetBundleManifest> Parse(std::string_view text, std::string& error);

    // Every bundle's name, in name order.
    std::vector<std::string> GetAllAssetBundles() const;
    // The bundles `bundle` names itself, in its order; empty for a bundle the manifest lacks.
    std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
    // Those and everything they depend on, each once, depth first in the listed order; the
    // bundle itself never (also when the references lead back to it).
    std::vector<std::string> GetAllDependencies(std::string_view bundle) const;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> direct_;
};

}  // namespace Host
