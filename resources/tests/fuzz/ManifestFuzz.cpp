// Bundle manifests as they arrive from the package, the manifest cache or the server: the bytes read
// as an archive, as a bare manifest entry, as a bundle-cache record and as the web-asset records. What decodes encodes again
// to bytes that decode to the same encoding.
#include <cstdlib>
#include <span>

#include "common/Runtime/IO/BinaryData.h"
#include "host/assets/BundleCache.h"
#include "host/testing/FuzzHost.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/WebAssets/WebAssetsCaching.h"

using namespace Qor::ResourceManagement;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Host::Testing::FuzzHost::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Host::Testing::FuzzHost::Get();
    const std::span<const std::uint8_t> bytes(data, size);
    // Small caps, so that the fuzzer cannot make the target allocate much.
    constexpr std::size_t kCap = 1u << 20;
    BundleDatas::Deserialize(bytes, kCap);
    BundleManifest::CreateFromBuffer(bytes, kCap);

    std::unique_ptr<BundleDatas> decoded;
    try {
        decoded = BundleDatas::DecodeContent(bytes);
    } catch (const std::exception&) {
    }
    if (decoded) {
        const auto once = BundleDatas::EncodeContent(*decoded);
        const auto again = BundleDatas::EncodeContent(*BundleDatas::DecodeContent(once));
        if (once != again) std::abort();
        BundleManifest manifest;
        try {
            manifest.ReadFromData(std::move(decoded));
        } catch (const std::invalid_argument&) {
            // Names differing only in letter case where the index ignores it: a data error.
        }
    }

    Qor::WebAssetsCachingManifest records;
    records.Read(bytes);
    if (!records.assetCaches.empty()) {
        Qor::WebAssetsCachingManifest again;
        again.Read(records.Write());
        if (again.Write() != records.Write()) std::abort();
    }

    std::int64_t used = 0;
    Host::Caching::ReadInfoTime(std::string_view(reinterpret_cast<const char*>(data), size), &used);
    return 0;
}
