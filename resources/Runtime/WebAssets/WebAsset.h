// Qor::WebAsset: a file fetched by URL at run time (bytes, or text with WebAssetText), one object per
// URL per process, kept with its bytes; the caller's version text decides whether the cached copy may
// be used or the URL is downloaded again. Qor::WebAssetManager, a component on the persistent object
// "WebAssets", owns the table of web assets and runs their loads as routines. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/object/Component.h"
#include "host/routine/Routine.h"

namespace Host {
class Texture2D;
class WebRequest;
}

namespace Qor {

enum class WebAssetState { None = 0, Downloading = 1, Loading = 2, Loaded = 3, DownloadFailed = 4 };
HOST_ENUM_NAMES(WebAssetState, None, Downloading, Loading, Loaded, DownloadFailed);

class WebAsset : public std::enable_shared_from_this<WebAsset> {
public:
    using Callback = std::function<void(const std::shared_ptr<WebAsset>&)>;
    virtual ~WebAsset() = default;

    std::string url;
    std::string version;
    WebAssetState state = WebAssetState::None;
    std::optional<std::vector<std::uint8_t>> data;

    // The cached copy when its version is recorded (downloaded again when it cannot be read), else a
    // download that is then cached.
    Host::Routine Load(Callback onLoaded);
    // A known URL asked for again: the same version answers from memory (or when the running load
    // ends); another version, or one after a failed download, downloads again.
    Host::Routine UpdateAsset(std::string newVersion, Callback onFinished);
    Host::Routine DownloadAsset(std::function<void(float)> onDownloading, Callback onAssetDownloaded);
    void LoadFromCaching(Callback onLoaded);
    void WriteToCaching();
    void RegisterAssetLoadedHandle(Callback callback);
    void NotifyAssetLoaded();
    void Unload() {}

protected:
    virtual void OnAssetDownloaded(const Host::WebRequest& /*request*/) {}
    virtual void OnAssetLoadedFromCaching(const std::vector<std::uint8_t>& /*bytes*/) {}

private:
    std::vector<Callback> m_AssetLoadedHandles;
};

class WebAssetText : public WebAsset {
public:
    std::string text;

protected:
    void OnAssetDownloaded(const Host::WebRequest& request) override;
    void OnAssetLoadedFromCaching(const std::vector<std::uint8_t>& bytes) override;
};

// An image: decoded into a texture when downloaded; read back from the cache into a new texture of
// its size, marked non-readable.
class WebAssetTexture : public WebAsset {
public:
    std::shared_ptr<Host::Texture2D> texture;

protected:
    void OnAssetDownloaded(const Host::WebRequest& request) override;
    void OnAssetLoadedFromCaching(const std::vector<std::uint8_t>& bytes) override;
};

class WebAssetManager : public Host::Behaviour {
public:
    // The stored component, else one in the loaded scenes, else a new persistent "WebAssets" object.
    static WebAssetManager* Instance();

    // An empty asset table, then the cache's start-up. Run it to its end before the first load.
    Host::Routine Initialize();

    // The URL's asset (made as T when new) with its load or update running. A URL held as another
    // kind throws std::bad_cast; before Initialize, std::logic_error.
    template <typename T>
    std::shared_ptr<T> LoadAsset(const std::string& url, const std::string& version, WebAsset::Callback onLoaded) {
        if (!m_Assets) throw std::logic_error("WebAssetManager.Initialize has not run");
        if (auto it = m_Assets->find(url); it != m_Assets->end()) {
            auto asset = std::dynamic_pointer_cast<T>(it->second);
            if (!asset) throw std::bad_cast();
            StartCoroutine(asset->UpdateAsset(version, std::move(onLoaded)));
            return asset;
        }
        auto asset = std::make_shared<T>();
        asset->url = url;
        asset->version = version;
        m_Assets->emplace(url, asset);
        StartCoroutine(asset->Load(std::move(onLoaded)));
        return asset;
    }

protected:
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    std::optional<std::unordered_map<std::string, std::shared_ptr<WebAsset>>> m_Assets;
};

}  // namespace Qor
