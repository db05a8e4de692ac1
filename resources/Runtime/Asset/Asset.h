// Qor::ResourceManagement::Asset and its kinds: the counted handle of one asset of the project,
// keyed by its normalised project path, while the asset is in memory. The asset manager makes one
// per path and counts its holders; the handle loads its asset out of the bundle the manifest names
// for it, at once (PackageAsset) or across frames (PackageAssetAsync), or loads a whole scene out
// of its bundle (ScenePackageAssetAsync), and gives its bundle back when it is disposed. A handle
// is also a step a routine can wait on: MoveNext answers whether to keep waiting. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "host/base/EnumNames.h"
#include "host/scene/SceneManager.h"

namespace Host {
class Asset;
class AssetBundleRequest;
class LoadOperation;
class SceneLoadOperation;
}  // namespace Host

namespace Qor::ResourceManagement {

class Bundle;

// Whether the set of live handles or their counts changed since the last bundle sweep.
struct AssetCollectUtility {
    static bool AssetModified;
};

class Asset {
public:
    // None of `bundleName` (or "") for a path the manifest does not know; no type for a scene.
    Asset(std::string assetPath, std::optional<std::string> bundleName, std::optional<std::type_index> assetType);
    virtual ~Asset();
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    virtual bool MoveNext();
    virtual const Host::Asset* Current() const { return nullptr; }
    virtual void Reset() {}
    virtual bool isDone() { return true; }
    virtual float progress() { return 1.0f; }
    virtual void Initialize() {}
    virtual void WaitForComplete() {}

    void Load() { ++references; }
    // One reference less; at 0 or below the collection is told, below 0 it is logged.
    void Unload();
    // Marks the held bundle (and its dependencies) alive while the handle is referenced.
    void GCMark();
    void Dispose();
    static bool IsUnloadableType(std::type_index type);

    const std::string& bundleName() const { return bundleName_; }
    const std::optional<std::type_index>& assetType() const { return assetType_; }
    const std::shared_ptr<Bundle>& bundleRequest() const { return request; }

    // "" once disposed.
    std::string assetPath;
    std::int32_t references = 0;
    bool disposed = false;
    std::shared_ptr<Host::Asset> asset;
    bool assetUnloadable = false;

protected:
    virtual void OnDispose();

    std::shared_ptr<Bundle> request;

private:
    std::string bundleName_;
    std::optional<std::type_index> assetType_;
};

// Loads the bundle and the asset before Initialize returns.
class PackageAsset : public Asset {
public:
    using Asset::Asset;
    void Initialize() override;

protected:
    void OnDispose() override;
};

// Starts the bundle in Initialize; each isDone advances the load; WaitForComplete finishes it.
class PackageAssetAsync : public PackageAsset {
public:
    enum class LoadState { NotLoading = 0, Loading = 1, Loaded = 2 };

    using PackageAsset::PackageAsset;
    bool isDone() override;
    float progress() override;
    void Initialize() override;
    // Throws std::logic_error before Initialize.
    void WaitForComplete() override;
    LoadState loadState() const { return m_LoadState; }

protected:
    void OnDispose() override;
    // The step after the bundle is done: starts the second stage (Loading), or ends (Loaded).
    virtual void StartLoad();
    // In Loading: whether the second stage has finished; takes its result when it has.
    virtual bool FinishLoad(bool force);
    virtual float LoadProgress() const;
    void InitializeBundle(bool sceneLogger);

    bool m_Initialized = false;
    LoadState m_LoadState = LoadState::NotLoading;

private:
    void TakeResult();
    std::shared_ptr<Host::AssetBundleRequest> m_AssetBundleRequest;
};
HOST_ENUM_NAMES(PackageAssetAsync::LoadState, NotLoading, Loading, Loaded);

// The scene of the handle's path out of its bundle, never forced to completion.
class ScenePackageAssetAsync : public PackageAssetAsync {
public:
    ScenePackageAssetAsync(std::string assetPath, std::optional<std::string> bundlePath, Host::LoadSceneMode mode);
    void Initialize() override;

protected:
    void OnDispose() override;
    void StartLoad() override;
    bool FinishLoad(bool force) override;
    float LoadProgress() const override;

private:
    std::shared_ptr<Host::SceneLoadOperation> m_SceneRequest;
    Host::LoadSceneMode m_Mode;
};

}  // namespace Qor::ResourceManagement
