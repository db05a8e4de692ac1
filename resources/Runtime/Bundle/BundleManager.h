// Qor::ResourceManagement::BundleManager: the owner of the merged manifest that every load and
// every bundle URL asks. Main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Qor::ResourceManagement {

class BundleManifest;

class BundleManager {
public:
    // The merged manifest; none before the manager has one.
    static const std::shared_ptr<BundleManifest>& Manifest();
    static void SetManifest(std::shared_ptr<BundleManifest> manifest);
    // The bundle's hash text in the merged manifest; "" when the manifest or the bundle is missing.
    static std::string GetBundleHash(std::string_view bundleName);
};

}  // namespace Qor::ResourceManagement
