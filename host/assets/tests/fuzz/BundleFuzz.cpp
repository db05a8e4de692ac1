// A bundle file as it arrives from a download: opened from memory, then every asset, sub-asset and
// scene it lists read, then unloaded with what was loaded from it. A bundle that fails to open
// leaves nothing registered.
#include <cstdlib>
#include <string>

#include "host/assets/AssetBundle.h"
#include "host/testing/FuzzHost.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Host::Testing::FuzzHost::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Host::Testing::FuzzHost::Get();
    auto bundle = Host::AssetBundle::LoadFromMemory(std::string(reinterpret_cast<const char*>(data), size));
    if (!bundle) {
        if (!Host::AssetBundle::GetAllLoadedAssetBundles().empty()) std::abort();
        return 0;
    }
    for (const std::string& name : bundle->GetAllAssetNames()) bundle->LoadAssetWithSubAssets(name);
    bundle->LoadAllAssets();
    for (const std::string& path : bundle->GetAllScenePaths())
        if (auto scene = Host::AssetBundle::FindScene(path)) scene->read();
    bundle->Unload(true);
    if (!Host::AssetBundle::GetAllLoadedAssetBundles().empty()) std::abort();
    return 0;
}
