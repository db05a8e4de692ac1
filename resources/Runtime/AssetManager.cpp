#include "resources/Runtime/AssetManager.h"

#include "host/loop/EngineLocal.h"
#include "resources/Runtime/ResourceSettings.h"

namespace Qor::ResourceManagement {

Host::Event<const std::string&>& AssetManager::GenericOnLoaded() {
    static Host::Event<const std::string&> event;
    return event;
}

namespace {
// The root set at run time on the running host.
struct RunTimeRoot {
    explicit RunTimeRoot(Host::EngineContext&) {}
    std::optional<std::string> root;
};
Host::EngineLocal<RunTimeRoot> g_root;
}  // namespace

std::optional<std::string> AssetManager::AssetRootPath() {
    if (const RunTimeRoot* set = g_root.Peek(); set && set->root) return set->root;
    if (const auto settings = ResourceSettings::Get()) return settings->assetRootPath;
    return std::nullopt;
}

void AssetManager::SetAssetRootPath(std::optional<std::string> root) {
    if (RunTimeRoot* set = g_root.Get()) set->root = std::move(root);
}

}  // namespace Qor::ResourceManagement
