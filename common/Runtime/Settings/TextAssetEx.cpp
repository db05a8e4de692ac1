/*
 * Passes the asset's byte pointer and length to the stream's non-owning constructor, so nothing is
 * copied.
 */
#include "common/Runtime/Settings/TextAssetEx.h"

namespace Qor::Misc {

std::unique_ptr<TextAssetExStream> TextAssetEx::GetStream(const Host::TextAsset& asset) {
    const auto bytes = asset.bytes();
    return std::make_unique<TextAssetExStream>(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

}  // namespace Qor::Misc
