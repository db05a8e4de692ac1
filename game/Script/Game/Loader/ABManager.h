// ABManager: the game's loader of the asset bundles packed into the packaged read-only folder
// ("<packaged>/Android/<name>"): a bundle loads with every bundle it depends on (the main bundle
// "Android" and its manifest are read on first need), loaded bundles are kept by name for the whole
// run, and single assets load out of them, at once or in routines with a callback. A bundle that
// cannot be read is never registered, so a later load tries its file again. A routine waits for
// every dependency before it registers them and the bundle, and calls back; loads of one bundle
// that overlap share one read of its file. Names that would leave the folder are refused.
// Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/assets/AssetBundle.h"
#include "host/assets/AssetBundleManifest.h"
#include "host/reflect/TypeRegistry.h"
#include "host/routine/Routine.h"

class ABManager : public Qor::SingletonMonoBehaviour<ABManager> {
public:
    using BundleCallback = std::function<void(std::shared_ptr<Host::AssetBundle>)>;
    using AssetCallback = std::function<void(std::shared_ptr<Host::Asset>)>;

    static constexpr const char* MainABName = "Android";
    // The folder the bundle files lie in, with its closing separator.
    static std::string PathURL();

    // The bundle and its dependencies, loaded now; none when its file cannot be read.
    std::shared_ptr<Host::AssetBundle> LoadAssetBundle(std::string_view abName);
    std::shared_ptr<Host::Asset> LoadResources(std::string_view abName, std::string_view resName,
                                               const Host::TypeInfo* type = nullptr);
    template <typename T>
    std::shared_ptr<T> LoadResources(std::string_view abName, std::string_view resName) {
        return std::dynamic_pointer_cast<T>(LoadResources(abName, resName, Host::TypeRegistry::Of<T>()));
    }

    // The same across frames, in routines on this component; the callback runs on a later frame.
    void LoadAssetBundleAsync(std::string_view abName, BundleCallback callback);
    void LoadResourcesAsync(std::string_view abName, std::string_view resName, AssetCallback callback);
    void LoadResourcesAsync(std::string_view abName, std::string_view resName, const Host::TypeInfo* type,
                            AssetCallback callback);
    // By name alone, then cast: an asset of another type gives null (no error line).
    template <typename T>
    void LoadResourcesAsync(std::string_view abName, std::string_view resName,
                            std::function<void(std::shared_ptr<T>)> callback) {
        LoadResourcesAsync(abName, resName, nullptr,
                           [callback = std::move(callback)](std::shared_ptr<Host::Asset> asset) {
                               callback(std::dynamic_pointer_cast<T>(std::move(asset)));
                           });
    }

    // Unloads one bundle (assets loaded from it stay in use); nothing for one not loaded.
    void UnloadRes(std::string_view abName);
    // Unloads every bundle and forgets the main bundle and its manifest.
    void ClearAB();

    // Whether a bundle is registered under `abName`, and the manifest (for tests).
    static bool IsLoaded(std::string_view abName);
    static std::shared_ptr<Host::AssetBundleManifest> Manifest();

private:
    Host::Routine LoadAssetBundleRoutine(std::string abName, BundleCallback callback);
    Host::Routine ReallyLoadResourcesAsync(std::string abName, std::string resName, const Host::TypeInfo* type,
                                           AssetCallback callback);
};
