// Image bytes as they arrive from a file or a download: decoded into a texture, and read for their
// size alone. A refused image leaves the texture as it was; an accepted one holds a pixel per
// position within the limit, and its header alone reads the same size.
#include <cstdlib>
#include <vector>

#include "host/render/ImageConversion.h"
#include "host/testing/FuzzHost.h"

namespace {
// Small enough that an input announcing the largest allowed image still decodes quickly.
constexpr std::int64_t kMaxPixels = 1 << 20;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Host::Testing::FuzzHost::Get();
    Host::ImageConversion::SetMaxImagePixels(kMaxPixels);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Host::Testing::FuzzHost::Get();
    const Host::ByteView bytes(std::span<const std::uint8_t>(data, size));
    Host::Texture2D texture(1, 1);
    Host::Texture2D sized;
    const bool header = Host::ImageConversion::LoadImageHeader(sized, bytes);
    if (!Host::ImageConversion::LoadImage(texture, bytes)) {
        if (texture.width() != 1 || texture.height() != 1 || !texture.GetPixels32().empty()) std::abort();
        return 0;
    }
    const auto pixels = static_cast<std::int64_t>(texture.width()) * texture.height();
    if (pixels < 1 || pixels > kMaxPixels || texture.GetPixels32().size() != static_cast<std::size_t>(pixels))
        std::abort();
    if (!header || sized.width() != texture.width() || sized.height() != texture.height()) std::abort();
    return 0;
}
