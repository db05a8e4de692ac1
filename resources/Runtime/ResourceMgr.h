// Qor::ResourceMgr: the framework's entry for loading assets by project path. Here it serves the
// packaged resources: a path loads the resource of the same name without extension. Init installs
// the project settings loader. It also reports finished bundle downloads and stands for the
// extraction of a downloaded bundle's text assets, which answers true here. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Settings/TextAssetExStream.h"
#include "host/assets/Resources.h"
#include "host/base/Event.h"
#include "host/base/TypeName.h"
#include "host/routine/Task.h"

namespace Qor {

class ResourceMgr {
public:
    // Starts the resource system on the running host: installs the project settings loader, then
    // marks it initialised. Settings read before this come from the built-in resources.
    static void Init();
    static bool Initialized();

    // The owner check the "Assets" proxy runs each frame (on its interval) or at once.
    static void Update();
    static void UpdateImmediate();

    // The asset of type T at `path`; none when there is none or it is of another type. An empty
    // path is an error line.
    template <typename T>
    static std::shared_ptr<T> LoadResource(std::string_view path) {
        if (path.empty()) {
            D::Error("Failed to load " + Host::TypeNameOf<T>() + ", empty path");
            return nullptr;
        }
        return std::dynamic_pointer_cast<T>(LoadAsset(path));
    }

    // A read-only stream over the text asset's bytes, without a copy, or null (with an error line).
    // The stream keeps the asset loaded; disposing it releases the asset. The caller closes it.
    static std::unique_ptr<Misc::TextAssetExStream> LoadTextUnmanagedStream(std::string_view assetPath);

    // (URL, average speed, size) of each finished bundle download, on the running host.
    using AssetDownloadedEvent = Host::Event<const std::string&, float, std::uint64_t>;
    static AssetDownloadedEvent& AssetDownloaded();
    // Raises AssetDownloaded when it has listeners.
    static void TraceAssetDownload(const std::string& url, float speed, std::uint64_t size);
    // Copies the text assets of a downloaded bundle out of it; answers true (nothing to copy yet).
    static Host::Task<bool> ExtractBundleAsync(std::string bundleName, bool isStreamed, bool safe);
    // Replaces the extraction's answer on the running host (tests of its callers); none restores it.
    using BundleExtraction = std::function<Host::Task<bool>(const std::string& bundleName)>;
    static void SetBundleExtractionForTesting(BundleExtraction extraction);

private:
    static std::shared_ptr<Host::Asset> LoadAsset(std::string_view path);
};

}  // namespace Qor
