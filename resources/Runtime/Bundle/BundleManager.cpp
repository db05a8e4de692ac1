#include "resources/Runtime/Bundle/BundleManager.h"

#include "resources/Runtime/Bundle/BundleManifest.h"

namespace Qor::ResourceManagement {

namespace {
std::shared_ptr<BundleManifest>& Merged() {
    static std::shared_ptr<BundleManifest> manifest;
    return manifest;
}
}  // namespace

const std::shared_ptr<BundleManifest>& BundleManager::Manifest() {
    return Merged();
}

void BundleManager::SetManifest(std::shared_ptr<BundleManifest> manifest) {
    Merged() = std::move(manifest);
}

std::string BundleManager::GetBundleHash(std::string_view bundleName) {
    if (!Merged()) return {};
    const auto data = Merged()->GetBundleData(bundleName);
    return data ? data->bundleHash : std::string();
}

}  // namespace Qor::ResourceManagement
