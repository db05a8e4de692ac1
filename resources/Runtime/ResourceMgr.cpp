#include "resources/Runtime/ResourceMgr.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/Common/StreamErrors.h"
#include "host/assets/Resources.h"

namespace Qor {

namespace {
// Reads the asset's bytes in place; dropping the stream drops its hold on the asset.
class TextAssetStream : public Stream {
public:
    explicit TextAssetStream(std::shared_ptr<Host::TextAsset> asset) : asset_(std::move(asset)) {}
    bool CanRead() const override { return true; }
    bool CanWrite() const override { return false; }
    std::size_t Read(std::span<std::byte> buffer) override {
        const std::span<const std::byte> bytes = asset_->bytes();
        const std::size_t n = std::min(buffer.size(), bytes.size() - position_);
        if (n > 0) std::memcpy(buffer.data(), bytes.data() + position_, n);
        position_ += n;
        return n;
    }
    void Write(std::span<const std::byte>) override { throw NotSupportedException("Stream does not support writing."); }

private:
    std::shared_ptr<Host::TextAsset> asset_;
    std::size_t position_ = 0;
};
}  // namespace

std::unique_ptr<Stream> ResourceMgr::LoadTextUnmanagedStream(std::string_view assetPath) {
    auto asset = std::dynamic_pointer_cast<Host::TextAsset>(Host::Resources::Load(assetPath, Host::AssetKind::Text));
    if (!asset) {
        D::Error("[ResourceMgr] Failed to load text asset: " + std::string(assetPath) + ".");
        return nullptr;
    }
    return std::make_unique<TextAssetStream>(std::move(asset));
}

}  // namespace Qor
