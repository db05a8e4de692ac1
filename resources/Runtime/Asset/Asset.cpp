/*
 * Carries a handle through loading, counting and disposal. Initialize obtains the bundle; the
 * synchronous kind then reads the asset at once, while the asynchronous kinds start a second stage
 * when the bundle is done and move from NotLoading through Loading to Loaded as isDone is polled.
 * The scene kind keeps that state machine but puts a scene load in the second stage. Dispose runs
 * the OnDispose chain, which drops the requests and gives the bundle back.
 */
#include "resources/Runtime/Asset/Asset.h"

#include <stdexcept>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/assets/AssetBundleRequest.h"
#include "host/assets/Memory.h"
#include "host/assets/TextAsset.h"
#include "host/base/Log.h"
#include "host/scene/SceneLoadOperation.h"
#include "resources/Runtime/Asset/MultipleSprite.h"
#include "resources/Runtime/Bundle/Bundle.h"
#include "resources/Runtime/Bundle/BundleManager.h"

namespace Qor::ResourceManagement {

bool AssetCollectUtility::AssetModified = false;

Asset::Asset(std::string path, std::optional<std::string> bundleName, std::optional<std::type_index> assetType)
    : assetPath(std::move(path)), bundleName_(bundleName.value_or("")), assetType_(assetType) {}

Asset::~Asset() = default;

bool Asset::MoveNext() { return !disposed && !isDone(); }

void Asset::Unload() {
    // Two Loads and two Unloads count 2, 1, 0: the first Unload returns here, the second raises
    // the modified flag.
    if (--references >= 1) return;
    AssetCollectUtility::AssetModified = true;
    if (references < 0) Host::Log::Error("[Asset] Asset " + assetPath + " ref count less than 0");
}

void Asset::GCMark() {
    // A handle nobody holds marks nothing, so it does not keep its bundle alive.
    if (references >= 1 && request) request->GCMark();
}

void Asset::Dispose() {
    // Must come before the resets below, because OnDispose still reads the asset pointer.
    OnDispose();
    asset.reset();
    assetPath.clear();
    disposed = true;
}

bool Asset::IsUnloadableType(std::type_index type) { return type == typeid(Host::TextAsset); }

void Asset::OnDispose() {
    // The type test is on the exact dynamic type, so a class derived from TextAsset does not pass
    // it.
    if (Host::IsAlive(asset.get()) && assetUnloadable && IsUnloadableType(typeid(*asset)))
        Host::Memory::UnloadAsset(asset.get());
}

// ---- PackageAsset ----

void PackageAsset::Initialize() {
    if (bundleName().empty()) {
        Host::Log::Error("[BundleAsset] Empty bundle path for asset:" + assetPath);
        return;
    }
    disposed = false;
    request = BundleManager::LoadBundle(bundleName(), true);
    asset = request ? request->LoadAsset(assetPath, assetType().value_or(typeid(Host::Asset))) : nullptr;
}

void PackageAsset::OnDispose() {
    // The asset is dealt with before its bundle is given back.
    Asset::OnDispose();
    if (request) request->Unload();
    request.reset();
}

// ---- PackageAssetAsync ----

void PackageAssetAsync::InitializeBundle(bool sceneLogger) {
    m_Initialized = true;
    disposed = false;
    if (bundleName().empty()) {
        const std::string line = "Empty bundle path for asset: " + assetPath;
        if (!sceneLogger)
            Host::Log::Error(line);
        else if (const D* d = D::I())
            DExtensions::Error(*d, line, "Initialize");
        // With no bundle the load ends here as Loaded without an asset, so a waiting routine does
        // not hang.
        m_LoadState = LoadState::Loaded;
        return;
    }
    request = BundleManager::LoadBundleAsync(bundleName(), true);
}

void PackageAssetAsync::Initialize() { InitializeBundle(false); }

bool PackageAssetAsync::isDone() {
    if (!m_Initialized) return false;
    if (m_LoadState == LoadState::Loaded) return true;
    // A bundle error also ends in Loaded, with the asset left null, so a finished handle need not
    // hold an asset.
    if (request && request->error() && !request->error()->empty()) {
        Host::Log::Error("[BundleAssetAsync] " + *request->error());
    } else if (m_LoadState == LoadState::Loading) {
        if (!FinishLoad(false)) return false;
    } else {
        if (request && !request->isDone()) return false;
        StartLoad();
        // A second stage just started is looked at on the next call at the earliest; one that
        // could not start falls through to Loaded.
        if (m_LoadState == LoadState::Loading) return false;
    }
    m_LoadState = LoadState::Loaded;
    return true;
}

void PackageAssetAsync::StartLoad() {
    m_AssetBundleRequest = request ? request->LoadAssetAsync(assetPath, assetType().value_or(typeid(Host::Asset)))
                                   : nullptr;
    m_LoadState = m_AssetBundleRequest ? LoadState::Loading : LoadState::Loaded;
}

bool PackageAssetAsync::FinishLoad(bool force) {
    if (!force && !m_AssetBundleRequest->IsDone()) return false;
    TakeResult();
    return true;
}

void PackageAssetAsync::TakeResult() {
    // Reading the result of a load that is still running finishes it at once.
    if (assetType() == typeid(MultipleSprite)) {
        // A sheet is assembled from all the sub-assets; an empty result stays null and is logged
        // below.
        const auto& all = m_AssetBundleRequest->allAssets();
        asset = all.empty() ? nullptr : MultipleSprite::Create(&all);
    } else {
        asset = m_AssetBundleRequest->asset();
    }
    if (!asset)
        Host::Log::Error("从AssetBundle加载资源失败: \"" + assetPath + "\", 请检查大小写与资源路径是否完全匹配");
}

float PackageAssetAsync::LoadProgress() const { return m_AssetBundleRequest->Progress(); }

float PackageAssetAsync::progress() {
    if ((request && request->error()) || m_LoadState == LoadState::Loaded) return 1.0f;
    if (m_LoadState == LoadState::NotLoading) return 0.0f;
    // Averages the two stages: a bundle at 1.0 and an asset load at 0.5 give 0.75. In NotLoading
    // the answer above is 0, even if the bundle is partly loaded.
    return (LoadProgress() + (request ? request->progress() : 1.0f)) * 0.5f;
}

void PackageAssetAsync::WaitForComplete() {
    if (!m_Initialized) throw std::logic_error("[WaitForComplete] Asset not initialized yet.");
    if (request) request->WaitForComplete();
    // On the usual path isDone starts the second stage and answers false, the forced finish below
    // sets Loaded, and the next isDone answers true.
    while (!isDone()) {
        if (m_LoadState == LoadState::Loading) {
            FinishLoad(true);
            m_LoadState = LoadState::Loaded;
        } else {
            StartLoad();
        }
    }
}

void PackageAssetAsync::OnDispose() {
    PackageAsset::OnDispose();
    m_AssetBundleRequest.reset();
    m_LoadState = LoadState::NotLoading;
}

// ---- ScenePackageAssetAsync ----

ScenePackageAssetAsync::ScenePackageAssetAsync(std::string path, std::optional<std::string> bundlePath,
                                               Host::LoadSceneMode mode)
    : PackageAssetAsync(std::move(path), std::move(bundlePath), std::nullopt), m_Mode(mode) {}

void ScenePackageAssetAsync::Initialize() { InitializeBundle(true); }

void ScenePackageAssetAsync::StartLoad() {
    m_SceneRequest = Host::SceneManager::LoadSceneAsync(assetPath, m_Mode);
    m_LoadState = m_SceneRequest ? LoadState::Loading : LoadState::Loaded;
}

// A scene cannot be forced: a forced finish gives up waiting for it.
bool ScenePackageAssetAsync::FinishLoad(bool force) { return force || m_SceneRequest->IsDone(); }

float ScenePackageAssetAsync::LoadProgress() const { return m_SceneRequest->Progress(); }

void ScenePackageAssetAsync::OnDispose() {
    // Goes straight to PackageAsset: the asset request of the class between is never made here, as
    // StartLoad is replaced.
    PackageAsset::OnDispose();
    m_SceneRequest.reset();
    m_LoadState = LoadState::NotLoading;
}

}  // namespace Qor::ResourceManagement
