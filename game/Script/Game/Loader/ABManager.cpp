/*
 * Loads bundles and assets out of them around one shared BundleState. The immediate and the
 * routine load follow the same path: the main bundle and its manifest, then the dependencies the
 * manifest lists, then the asked bundle, each registered by name in abDic. Reads in flight wait in
 * mainRequest and pending, where an immediate load can take over what a routine began. Asset loads
 * go through the bundle loads. Since any load or unload may run while a routine waits, the routine
 * looks at the state again after it resumes.
 */
#include "game/Script/Game/Loader/ABManager.h"

#include <algorithm>
#include <map>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "game/Script/Game/Loader/LoadPath.h"
#include "game/Script/Game/Loader/LoaderPatchNumbers.h"
#include "host/assets/ContentFile.h"
#include "host/loop/EngineLocal.h"
#include "host/routine/Waits.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {

using BundleRequest = std::shared_ptr<Host::AssetBundleCreateRequest>;

// The bundles of the run: loaded ones by name, the main bundle with its manifest, and the reads
// of bundle files under way (a second load of the same bundle waits for the first one's read).
struct BundleState {
    explicit BundleState(Host::EngineContext&) {}
    ~BundleState() {
        for (auto& [name, bundle] : abDic)
            if (bundle) bundle->Unload(false);
        if (mainAB) mainAB->Unload(false);
    }
    // Null until a load adopts the main bundle; the loads take a non-null value as the sign that
    // the manifest step is done.
    std::shared_ptr<Host::AssetBundle> mainAB;
    // Stays null beside a set mainAB when the main bundle has no manifest entry; every bundle then
    // counts as having no dependencies.
    std::shared_ptr<Host::AssetBundleManifest> manifest;
    std::map<std::string, std::shared_ptr<Host::AssetBundle>, std::less<>> abDic;
    // The main bundle's read, kept apart from `pending`; whoever finishes it takes it out of here.
    BundleRequest mainRequest;
    std::map<std::string, BundleRequest, std::less<>> pending;
};
// Lives outside the component, so the static queries need no instance. Both Get and Peek may give
// null, and each caller tests for it.
Host::EngineLocal<BundleState> g_bundles;

std::string BundleFile(std::string_view name) {
    return ABManager::PathURL() + std::string(name);
}

// True means refuse: "../x", "/x" and "C:x" are logged and refused, "ui/x" passes.
bool Unsafe(std::string_view name) {
    if (Brask::IsContainedLoadPath(name)) return false;
    Qor::D::Error("资源包名称不安全，拒绝加载: {0}", std::string(name));
    return true;
}

// Reads the manifest out of a just-loaded main bundle: false (the main bundle unloaded again, so
// nothing half-read stays) when its manifest entry is there but cannot be read.
bool AdoptMain(BundleState& state, std::shared_ptr<Host::AssetBundle> main,
               std::shared_ptr<Host::Asset> manifestAsset) {
    auto manifest = std::dynamic_pointer_cast<Host::AssetBundleManifest>(std::move(manifestAsset));
    // A main bundle without a manifest entry is accepted with a null manifest; only an entry that
    // is there but gives no manifest fails.
    if (!manifest && main->Contains("AssetBundleManifest")) {
        main->Unload(true);
        return false;
    }
    // State is touched only on success, so after a failure mainAB is still null and the next load
    // begins again from the main bundle.
    state.mainAB = std::move(main);
    state.manifest = std::move(manifest);
    return true;
}

// A bundle's file read to the end: the read under way, else a new one (sync).
std::shared_ptr<Host::AssetBundle> ReadNow(BundleState& state, std::string_view name) {
    if (auto found = state.pending.find(name); found != state.pending.end()) {
        BundleRequest request = found->second;
        // The entry goes because assetBundle() ends the read here. A routine waiting on it holds
        // its own reference and later finds the bundle in abDic.
        state.pending.erase(found);
        return request->assetBundle();
    }
    return Host::AssetBundle::LoadFromFile(BundleFile(name));
}

BundleRequest StartRead(BundleState& state, const std::string& name) {
    // A second caller gets the same request object, so both wait for one read.
    if (auto found = state.pending.find(name); found != state.pending.end()) return found->second;
    BundleRequest request = Host::AssetBundle::LoadFromFileAsync(BundleFile(name));
    state.pending.emplace(name, request);
    return request;
}

// The read's bundle, registered under its name; none (and `failure` logged) when it gave none.
std::shared_ptr<Host::AssetBundle> Settle(BundleState& state, const std::string& name, const BundleRequest& request,
                                          const char* failure) {
    // Only this very read is removed: a newer one started under the same name stays for its own
    // waiter.
    if (auto found = state.pending.find(name); found != state.pending.end() && found->second == request)
        state.pending.erase(found);
    // A bundle registered during the wait wins. This test also comes before `request` is used, as
    // it may be null for a bundle that needed no read.
    if (auto loaded = state.abDic.find(name); loaded != state.abDic.end()) return loaded->second;
    std::shared_ptr<Host::AssetBundle> bundle = request ? request->assetBundle() : nullptr;
    if (!bundle) {
        Qor::D::Error(failure);
        return nullptr;
    }
    state.abDic.emplace(name, bundle);
    return bundle;
}

}  // namespace

std::string ABManager::PathURL() {
    return Host::ContentFile::PackagedPath("Android") + "/";
}

// The steps run in a fixed order, and a failed main bundle ends the load with none. A dependency
// that cannot be read is passed over, and the asked bundle is still loaded.
std::shared_ptr<Host::AssetBundle> ABManager::LoadAssetBundle(std::string_view abName) {
    BRASK_PATCH_HOOK(PatchNo::ABManager_LoadAssetBundle, std::shared_ptr<Host::AssetBundle>, abName);
    if (abName.empty()) {
        Qor::D::Error("请输入ab包名称");
        return nullptr;
    }
    if (Unsafe(abName)) return nullptr;
    BundleState* state = g_bundles.Get();
    if (!state) return nullptr;
    if (!state->mainAB) {
        // Takes over a routine's main read if there is one. Moving it out clears the state; the
        // routine keeps its own copy and finds mainAB set when it resumes.
        BundleRequest mainRequest = std::move(state->mainRequest);
        std::shared_ptr<Host::AssetBundle> main =
            mainRequest ? mainRequest->assetBundle() : Host::AssetBundle::LoadFromFile(BundleFile(MainABName));
        if (!main) return nullptr;
        // `main` is copied, not moved: the order in which arguments are evaluated is not fixed,
        // and a move could empty it before LoadAsset is called on it.
        if (!AdoptMain(*state, main, main->LoadAsset("AssetBundleManifest"))) return nullptr;
    }
    if (state->manifest) {
        for (const std::string& dependency : state->manifest->GetAllDependencies(abName)) {
            if (state->abDic.contains(dependency)) continue;
            // A bundle that cannot be read is not registered: a later load tries it again.
            if (std::shared_ptr<Host::AssetBundle> bundle = ReadNow(*state, dependency))
                state->abDic.emplace(dependency, std::move(bundle));
        }
    }
    // Looked up only after the dependencies, so asking again for a registered bundle also brings
    // back a dependency unloaded in between.
    if (auto found = state->abDic.find(abName); found != state->abDic.end()) return found->second;
    std::shared_ptr<Host::AssetBundle> bundle = ReadNow(*state, abName);
    if (bundle) state->abDic.emplace(std::string(abName), bundle);
    return bundle;
}

std::shared_ptr<Host::Asset> ABManager::LoadResources(std::string_view abName, std::string_view resName,
                                                      const Host::TypeInfo* type) {
    BRASK_PATCH_HOOK(PatchNo::ABManager_LoadResources, std::shared_ptr<Host::Asset>, abName, resName);
    // The first asset asked for brings in the bundle; later ones find it registered.
    std::shared_ptr<Host::AssetBundle> bundle = LoadAssetBundle(abName);
    if (!Host::IsAlive(bundle.get())) return nullptr;
    return bundle->LoadAsset(resName, type);
}

void ABManager::LoadAssetBundleAsync(std::string_view abName, BundleCallback callback) {
    BRASK_PATCH_HOOK_VOID(PatchNo::ABManager_LoadAssetBundleAsync, abName);
    if (abName.empty()) {
        Qor::D::Error("加载的AB包不能为空");
        return;
    }
    if (Unsafe(abName)) return;
    Host::Routine routine = LoadAssetBundleRoutine(std::string(abName), std::move(callback));
    StartCoroutine(std::move(routine));
}

// Takes its arguments by value because the coroutine outlives the caller's string views.
Host::Routine ABManager::LoadAssetBundleRoutine(std::string abName, BundleCallback callback) {
    BundleState* state = g_bundles.Get();
    if (!state) co_return;
    if (state->abDic.contains(abName)) {
        co_yield nullptr;
        // Looked up again, since the bundle may have been unloaded during the frame just waited;
        // the callback then gets none.
        auto found = state->abDic.find(abName);
        if (callback) callback(found != state->abDic.end() ? found->second : nullptr);
        co_return;
    }
    if (!state->mainAB) {
        if (!state->mainRequest) state->mainRequest = Host::AssetBundle::LoadFromFileAsync(BundleFile(MainABName));
        // A copy of its own keeps the read alive when an immediate load or ClearAB takes it out of
        // the state.
        BundleRequest mainRequest = state->mainRequest;
        while (!mainRequest->IsDone()) co_yield nullptr;
        if (!state->mainAB) {
            // Clears only the read waited for, not a newer one.
            if (state->mainRequest == mainRequest) state->mainRequest.reset();
            std::shared_ptr<Host::AssetBundle> main = mainRequest->assetBundle();
            std::shared_ptr<Host::AssetBundleRequest> manifestRequest;
            // Without a main bundle manifestRequest stays null; the test of `main` below comes
            // first and keeps it from being used.
            if (main) manifestRequest = main->LoadAssetAsync("AssetBundleManifest");
            while (manifestRequest && !manifestRequest->IsDone()) co_yield nullptr;
            // Another load may have adopted a main bundle meanwhile.
            if (!state->mainAB && (!main || !AdoptMain(*state, main, manifestRequest->asset()))) {
                if (callback) callback(nullptr);
                co_return;
            }
        }
    }
    // Read only now, because the manifest is set by the step above.
    std::vector<std::string> dependencies;
    if (state->manifest) dependencies = state->manifest->GetAllDependencies(abName);
    std::vector<std::pair<std::string, BundleRequest>> reads;
    // If "hero" needs "shared" and "fx" and "shared" is registered, `reads` holds "fx" alone and
    // `target` is the read of "hero".
    for (const std::string& dependency : dependencies)
        if (!state->abDic.contains(dependency)) reads.emplace_back(dependency, StartRead(*state, dependency));
    BundleRequest target = state->abDic.contains(abName) ? nullptr : StartRead(*state, abName);
    // Every read finishes before anything is registered or called back.
    auto allDone = [&reads, target] {
        // An empty list and a null target both count as done, so with nothing to read the routine
        // goes on without another frame.
        return std::all_of(reads.begin(), reads.end(), [](const auto& r) { return r.second->IsDone(); }) &&
               (!target || target->IsDone());
    };
    while (!allDone()) co_yield nullptr;
    // Dependencies are registered before the target. One that failed is logged and does not stop
    // the others.
    for (const auto& [name, request] : reads) Settle(*state, name, request, "单个依赖包加载出错");
    std::shared_ptr<Host::AssetBundle> bundle = Settle(*state, abName, target, "目标包加载出错");
    if (callback) callback(std::move(bundle));
}

void ABManager::LoadResourcesAsync(std::string_view abName, std::string_view resName, AssetCallback callback) {
    LoadResourcesAsync(abName, resName, nullptr, std::move(callback));
}

void ABManager::LoadResourcesAsync(std::string_view abName, std::string_view resName, const Host::TypeInfo* type,
                                   AssetCallback callback) {
    BRASK_PATCH_HOOK_VOID(PatchNo::ABManager_LoadResourcesAsync, abName, resName);
    Host::Routine routine =
        ReallyLoadResourcesAsync(std::string(abName), std::string(resName), type, std::move(callback));
    StartCoroutine(std::move(routine));
}

Host::Routine ABManager::ReallyLoadResourcesAsync(std::string abName, std::string resName, const Host::TypeInfo* type,
                                                  AssetCallback callback) {
    // Owns copies of the name and the callback, because the routine below ends after one frame
    // while the bundle may still be loading.
    BundleCallback completion = [resName, type,
                                 callback = std::move(callback)](std::shared_ptr<Host::AssetBundle> bundle) {
        std::shared_ptr<Host::Asset> asset;
        if (Host::IsAlive(bundle.get()) && bundle->Contains(resName)) {
            std::shared_ptr<Host::AssetBundleRequest> request = bundle->LoadAssetAsync(resName, type);
            if (request) asset = request->asset();  // taking the result finishes the load now
        }
        // One error line covers a missing bundle, a name it does not contain and a load that gave
        // nothing; the callback then gets none.
        if (!asset) Qor::D::Error("未能加载资源包");
        if (callback) callback(std::move(asset));
    };
    LoadAssetBundleAsync(abName, std::move(completion));
    co_yield nullptr;
}

// Only this bundle goes; the dependencies loaded with it stay registered. A read still under way
// is not stopped.
void ABManager::UnloadRes(std::string_view abName) {
    BRASK_PATCH_HOOK_VOID(PatchNo::ABManager_UnloadRes, abName);
    BundleState* state = g_bundles.Peek();
    if (!state) return;
    auto found = state->abDic.find(abName);
    if (found == state->abDic.end()) return;
    if (found->second) found->second->Unload(false);
    state->abDic.erase(found);
}

// Covers registered bundles, reads in flight and the main bundle, leaving the state empty so that
// the next load reads the main bundle again.
void ABManager::ClearAB() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ABManager_ClearAB);
    BundleState* state = g_bundles.Peek();
    if (!state) return;
    for (auto& [name, bundle] : state->abDic)
        if (bundle) bundle->Unload(false);
    state->abDic.clear();
    // Reads under way end now, and what they read goes too.
    for (auto& [name, request] : state->pending)
        if (std::shared_ptr<Host::AssetBundle> bundle = request->assetBundle()) bundle->Unload(false);
    state->pending.clear();
    if (state->mainRequest)
        if (std::shared_ptr<Host::AssetBundle> main = state->mainRequest->assetBundle()) main->Unload(false);
    state->mainRequest.reset();
    if (state->mainAB) state->mainAB->Unload(false);
    state->mainAB.reset();
    state->manifest.reset();
}

// False while the bundle's read is still under way, as only finished bundles are registered.
bool ABManager::IsLoaded(std::string_view abName) {
    const BundleState* state = g_bundles.Peek();
    return state && state->abDic.contains(abName);
}

// None before the first load, after ClearAB, or when the main bundle has no manifest entry.
std::shared_ptr<Host::AssetBundleManifest> ABManager::Manifest() {
    const BundleState* state = g_bundles.Peek();
    return state ? state->manifest : nullptr;
}
