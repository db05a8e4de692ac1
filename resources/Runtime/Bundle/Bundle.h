// Qor::ResourceManagement::Bundle and its kinds: one asset bundle of the host while it is loaded.
// It loads its file (from the app package, or from the bundle cache or the content server through a
// bundle request), starts the loads of the bundles it depends on through the bundle manager, counts
// its holders, carries its load error and takes part in the manager's mark-and-sweep. Only the
// bundle manager makes and keeps them, one per bundle name. Main thread.
//
// Kinds: Bundle (remote, waited for at once), BundleAsync (remote, across frames), BundleInternal
// (packaged, at once), BundleInternalAsync (packaged, across frames), BundleDynamic and
// BundleDynamicAsync (remote kinds nothing creates; complete all the same).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Host {
class Asset;
class AssetBundle;
class AssetBundleCreateRequest;
class AssetBundleRequest;
}  // namespace Host

namespace Qor::ResourceManagement {

class WebRequest;

class Bundle {
public:
    explicit Bundle(std::optional<std::string> name);
    virtual ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    std::int32_t references() const { return references_; }
    const std::string& name() const { return name_; }
    bool markAlive() const { return markAlive_; }
    void SetmarkAlive(bool value) { markAlive_ = value; }
    const std::vector<std::string>& dependencyNames() const { return dependencyNames_; }
    // The dependency bundles this bundle loaded itself, each holding one reference taken for it.
    const std::vector<std::shared_ptr<Bundle>>& dependencies() const { return dependencies_; }

    // The load error; none while there is none.
    virtual const std::optional<std::string>& error() const { return error_; }
    virtual bool isDone() const { return true; }
    virtual float progress() const { return 1.0f; }
    virtual std::shared_ptr<Host::AssetBundle> assetBundle() { return _assetBundle; }
    // Performs or starts the own load, then loads the dependencies. Called once, by the manager.
    virtual void Initialize();
    // Blocks until the bundle (and its dependencies) have loaded.
    virtual void WaitForComplete() {}

    // The named asset of `type` (Host::Asset: any), null when there is an error, no loaded bundle or
    // a scene bundle; for MultipleSprite the sheet made from the asset and its sub-assets. A missing
    // asset is logged.
    std::shared_ptr<Host::Asset> LoadAsset(std::string_view assetName, std::type_index type);
    // Nothing calls this form; it logs nothing.
    template <typename T>
    std::shared_ptr<T> LoadAsset(std::string_view assetName) {
        if (error() || !assetBundle()) return nullptr;
        return std::dynamic_pointer_cast<T>(LoadTyped(assetName, typeid(T)));
    }
    // The pending load of the named asset (with its sub-assets for MultipleSprite); null under the
    // same guards as LoadAsset, without a message.
    std::shared_ptr<Host::AssetBundleRequest> LoadAssetAsync(std::string_view assetName, std::type_index type);

    void Load() { ++references_; }
    // Below zero is logged; the count stays negative.
    void Unload();
    // Marks this bundle and, through the manager's map, every loaded bundle its dependency names
    // lead to.
    void GCMark();
    // OnDispose, then releases the references held on the dependencies it loaded.
    void Dispose(bool unloadAllLoadedObjects);
    // Unloads the host bundle, if any, destroying what was loaded from it when asked.
    void DisposeSelf(bool unloadAllLoadedObjects);

protected:
    virtual void Seterror(std::optional<std::string> value) { error_ = std::move(value); }
    // The asynchronous kinds' done answer before their own load is asked: true with an error or
    // without a request, true (taking its error) for a failed dependency, false for one still
    // loading; none when the own load decides.
    std::optional<bool> DoneBeforeOwnLoad(bool hasRequest) const;
    // The asynchronous kinds' progress over the own load's.
    float ProgressWith(float own) const;
    // The same three answers over the own load (a request or a pending load), for the .cpp's kinds:
    // done, progress, and the host bundle taken once by `take` when done.
    template <typename Op>
    bool DoneWith(const std::shared_ptr<Op>& own) const;
    template <typename Op>
    float ProgressOf(const std::shared_ptr<Op>& own) const;
    template <typename Op, typename Take>
    std::shared_ptr<Host::AssetBundle> BundleOnceDone(const std::shared_ptr<Op>& own, const Take& take);
    virtual void OnDispose(bool unloadAllLoadedObjects) { DisposeSelf(unloadAllLoadedObjects); }
    // The dependency names from the merged manifest.
    void ReadDependencyNames();
    // Loads every dependency name the manager's loading chain does not hold yet.
    void LoadDependencies(bool async);
    // The synchronous remote load shared by Bundle and BundleDynamic: none when nothing loaded.
    std::shared_ptr<Host::AssetBundle> LoadRemoteNow();

    std::shared_ptr<Host::AssetBundle> _assetBundle;

private:
    std::shared_ptr<Host::Asset> LoadTyped(std::string_view assetName, std::type_index type);

    std::int32_t references_ = 0;
    // Asking an asynchronous bundle whether it is done may take a dependency's error.
    mutable std::optional<std::string> error_;
    std::string name_;
    bool markAlive_ = false;
    std::vector<std::string> dependencyNames_;
    std::vector<std::shared_ptr<Bundle>> dependencies_;
};

// A remote bundle whose request runs across frames.
class BundleAsync : public Bundle {
public:
    using Bundle::Bundle;
    ~BundleAsync() override;
    bool isDone() const override;
    float progress() const override;
    std::shared_ptr<Host::AssetBundle> assetBundle() override;
    void Initialize() override;
    void WaitForComplete() override;
    // Routine stepping: MoveNext answers whether to keep waiting.
    bool MoveNext() const { return !isDone(); }
    std::shared_ptr<Host::AssetBundle> Current() { return assetBundle(); }
    void Reset() {}

protected:
    void OnDispose(bool unloadAllLoadedObjects) override;

    std::shared_ptr<WebRequest> m_WebRequest;
};

// A packaged bundle, loaded at once.
class BundleInternal : public Bundle {
public:
    using Bundle::Bundle;
    void Initialize() override;
};

// A packaged bundle loading across frames.
class BundleInternalAsync : public Bundle {
public:
    using Bundle::Bundle;
    bool isDone() const override;
    float progress() const override;
    std::shared_ptr<Host::AssetBundle> assetBundle() override;
    void Initialize() override;
    void WaitForComplete() override;
    bool MoveNext() const { return !isDone(); }
    std::shared_ptr<Host::AssetBundle> Current() { return assetBundle(); }
    void Reset() {}

protected:
    void OnDispose(bool unloadAllLoadedObjects) override;

private:
    std::shared_ptr<Host::AssetBundleCreateRequest> m_AssetBundleCreateRequest;
};

// A remote bundle loaded at once, keeping the dependency names it was made with.
class BundleDynamic : public Bundle {
public:
    using Bundle::Bundle;
    void Initialize() override;

protected:
    void OnDispose(bool unloadAllLoadedObjects) override;

    // Never assigned by this kind.
    std::shared_ptr<WebRequest> m_WebRequest;
};

// A remote bundle across frames whose bundle shows only once its dependencies' have loaded.
class BundleDynamicAsync : public BundleDynamic {
public:
    using BundleDynamic::BundleDynamic;
    ~BundleDynamicAsync() override;
    bool isDone() const override;
    float progress() const override;
    std::shared_ptr<Host::AssetBundle> assetBundle() override;
    void Initialize() override;
    void WaitForComplete() override;
    bool isSuccessed() const;
    bool MoveNext() const { return !isDone(); }
    std::shared_ptr<Host::AssetBundle> Current() { return assetBundle(); }
    void Reset() {}

protected:
    void OnDispose(bool unloadAllLoadedObjects) override;

private:
    std::shared_ptr<WebRequest> m_WebRequest;
};

}  // namespace Qor::ResourceManagement
