#include "resources/Runtime/AssetManager.h"

#include "resources/Runtime/ResourceSettings.h"

namespace Qor::ResourceManagement {

Host::Event<const std::string&>& AssetManager::GenericOnLoaded() {
    static Host::Event<const std::string&> event;
    return event;
}

namespace {
std::optional<std::string>& RunTimeRoot() {
    static std::optional<std::string> root;
    return root;
}
}  // namespace

std::optional<std::string> AssetManager::AssetRootPath() {
    if (RunTimeRoot()) return RunTimeRoot();
    if (const auto settings = ResourceSettings::Get()) return settings->assetRootPath;
    return std::nullopt;
}

void AssetManager::SetAssetRootPath(std::optional<std::string> root) {
    RunTimeRoot() = std::move(root);
}

}  // namespace Qor::ResourceManagement
