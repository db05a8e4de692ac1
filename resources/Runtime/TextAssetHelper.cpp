/*
 * Hands out a stream over a text asset's bytes, after a check that turns unloaded bytes into null.
 */
#include "resources/Runtime/TextAssetHelper.h"

#include "common/Runtime/Settings/TextAssetEx.h"

namespace Qor::ResourceManagement {

std::unique_ptr<Misc::TextAssetExStream> TextAssetHelper::GetDataStream(const Host::TextAsset& asset) {
    if (asset.unloaded()) return nullptr;
    return Misc::TextAssetEx::GetStream(asset);
}

}  // namespace Qor::ResourceManagement
