/*
 * Runs a scene's preload as a chain of nested coroutines, one per kind of asset, all sharing the
 * counters that feed the progress callback. A request passes several refusals before
 * PreloadRoutine starts, and each ending goes through ResetState before the completion callback is
 * called. The run number ties a coroutine to its preload: ResetState raises it, and a step that
 * finds it changed leaves without touching the counters. Finished scenes and found lists are
 * remembered separately until the cache is cleared.
 */
#include "game/Script/Game/Manager/ScenePreloadManager.h"

#include <chrono>
#include <exception>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/ManagerPatchNumbers.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "host/assets/Resources.h"
#include "host/base/Format.h"
#include "host/reflect/TypeRegistration.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace Game::Manager {

namespace {
// Nothing reads this constant; it exists for the registration done while it is initialised.
const Host::TypeRegistration kScenePreloadManager =
    Host::RegisterType<ScenePreloadManager>("Game.Manager.ScenePreloadManager")
        .Base<Host::Behaviour>()
        .Field("defaultPrefabWarmCount", &ScenePreloadManager::defaultPrefabWarmCount)
        .Field("maxLoadPerFrame", &ScenePreloadManager::maxLoadPerFrame)
        .Field("enableDetailedLog", &ScenePreloadManager::enableDetailedLog);

constexpr const char* kPreloadFolder = "Assets/_Ashgrove/AssetData/PreloadList/";

// Seconds on the steady clock, which adjustments of the system time do not move. Only the
// difference of two readings means anything.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// For a scene "Cave" the names are Cave_PreloadData, CavePreloadData and PreloadData_Cave. The
// last one needs the explicit std::string, because adding two character pointers does not compile.
std::vector<std::string> ScenePreloadManager::PreloadDataPaths(const std::string& sceneName) {
    return {kPreloadFolder + sceneName + "_PreloadData", kPreloadFolder + sceneName + "PreloadData",
            std::string(kPreloadFolder) + "PreloadData_" + sceneName};
}

// The order of the tests matters: while another preload runs, even a scene that is already
// preloaded is refused with false. `forceReload` skips the already-preloaded test alone; the list
// may still come from the cache.
void ScenePreloadManager::PreloadSceneResourcesAsync(const std::string& sceneName, bool forceReload) {
    BRASK_PATCH_HOOK_VOID(PatchNo::ScenePreloadManager_PreloadSceneResourcesAsync, sceneName, forceReload);
    auto complete = [this](bool success, const std::string& message) {
        // Calling an empty std::function throws, hence the test before each call of a listener.
        if (OnPreloadComplete) OnPreloadComplete(success, message);
    };
    if (sceneName.empty()) {
        Qor::D::Warning("[ScenePreloadManager] 场景名称不能为空");
        complete(false, "场景名称为空");
        return;
    }
    if (_isPreloading) {
        Qor::D::Warning("[ScenePreloadManager] 正在预加载场景 " + _currentPreloadingScene + "，无法同时预加载 " +
                        sceneName);
        complete(false, "正在预加载其他场景");
        return;
    }
    if (!forceReload && _preloadedScenes.contains(sceneName)) {
        Detail("[ScenePreloadManager] 场景 " + sceneName + " 已经预加载过，直接返回成功");
        complete(true, "已预加载");
        return;
    }
    std::shared_ptr<Data> data = GetPreloadData(sceneName);
    if (!data) {
        Qor::D::Warning("[ScenePreloadManager] 未找到场景 " + sceneName + " 的预加载配置");
        complete(false, "未找到预加载配置");
        return;
    }
    Host::Routine routine = PreloadRoutine(sceneName, std::move(data));
    _preloadCoroutine = StartCoroutine(std::move(routine));
}

// Takes its arguments by value so that the coroutine frame owns them; a reference to the caller's
// string could dangle after the first suspension.
Host::Routine ScenePreloadManager::PreloadRoutine(std::string sceneName, std::shared_ptr<Data> data) {
    _isPreloading = true;
    _currentPreloadingScene = sceneName;
    _currentPreloadData = data;
    // Remembers which run this is. If it starts as 4 and a stop raises run_ to 5, the comparison
    // after the steps ends the routine.
    const int run = run_;
    if (!data->Validate()) {
        Qor::D::Error("[ScenePreloadManager] 预加载配置验证失败: " + sceneName);
        ResetState();
        if (OnPreloadComplete) OnPreloadComplete(false, "配置验证失败");
        co_return;
    }
    _totalAssets = data->TotalAssetCount();
    _loadedAssets = 0;
    _currentProgress = 0.0f;
    // An empty list counts as success: the scene is marked as preloaded and no progress is
    // reported.
    if (_totalAssets == 0) {
        Qor::D::Log("[ScenePreloadManager] 场景 " + sceneName + " 没有需要预加载的资源");
        CompletePreloading(sceneName, true, "没有需要预加载的资源");
        co_return;
    }
    Qor::D::Log("[ScenePreloadManager] 开始预加载场景 {0}，总资源数: {1}", sceneName, _totalAssets);
    const double start = Now();
    // Each step runs nested in this routine, so that stopping this one ends the step too.
    Host::Routine prefabs = PreloadPrefabs(data);
    // The steps follow one another in this fixed order, and each stays in a local of this frame
    // while it is being run.
    co_yield prefabs;
    Host::Routine materials = PreloadAssetArray(data->materials, "材质");
    co_yield materials;
    Host::Routine textures = PreloadAssetArray(data->textures, "纹理");
    co_yield textures;
    Host::Routine audio = PreloadAssetArray(data->audioClips, "音频");
    co_yield audio;
    Host::Routine sprites = PreloadAssetArray(data->sprites, "精灵");
    co_yield sprites;
    Host::Routine others = PreloadAssetArray(data->otherAssets, "其他资源");
    co_yield others;
    // A progress listener may have stopped the preload on the very last entry. Without this test a
    // success would follow the cancellation.
    if (run != run_) co_return;
    const double elapsed = Now() - start;
    Qor::D::Log("[ScenePreloadManager] 场景 {0} 预加载完成，耗时: {1:F2}秒，资源总数: {2}", sceneName, elapsed,
                _totalAssets);
    CompletePreloading(sceneName, true, Host::Format("预加载完成，耗时: {0:F2}秒", elapsed));
}

Host::Routine ScenePreloadManager::PreloadPrefabs(std::shared_ptr<Data> data) {
    if (data->prefabs.empty()) co_return;
    Detail("[ScenePreloadManager] 开始预加载预制体，数量: " + std::to_string(data->prefabs.size()));
    const int run = run_;
    int loadedInFrame = 0;
    for (std::size_t i = 0; i < data->prefabs.size(); ++i) {
        // Tested before every entry, since a stop can come during a yield or from the listener
        // that UpdateProgress calls.
        if (run != run_) co_return;
        Host::Template* prefab = data->prefabs[i].get();
        if (!Host::IsAlive(prefab)) {
            // A missing prefab still counts as handled; otherwise the progress would fall short of
            // the total.
            UpdateProgress();
            continue;
        }
        // The loop runs by index because the warm count is looked up by the prefab's position.
        const int count = data->GetPrefabWarmCount(static_cast<int>(i), defaultPrefabWarmCount);
        try {
            if (ObjectPoolManager* pools = ObjectPoolManager::I()) {
                pools->WarmPool(prefab, count);
                Detail(Host::Format("[ScenePreloadManager] 预热对象池: {0} x{1}", prefab->name(), count));
            } else {
                Qor::D::Warning("[ScenePreloadManager] ObjectPoolManager未找到，跳过预制体预热");
            }
        } catch (const std::exception& e) {
            // One failing prefab is logged and the walk goes on, with the entry counted below like
            // the rest.
            Qor::D::Error("[ScenePreloadManager] 预制体预热失败: " + prefab->name() + ", 错误: " + e.what());
        }
        UpdateProgress();
        // With a limit of 5 and 12 live prefabs it yields after the 5th and the 10th. A limit of 0
        // or less yields after every prefab.
        if (++loadedInFrame >= maxLoadPerFrame) {
            loadedInFrame = 0;
            co_yield nullptr;
        }
    }
}

void ScenePreloadManager::UpdateProgress() {
    ++_loadedAssets;
    // The casts avoid integer division: 3 of 8 gives 0.375 instead of 0. An empty total reports 1.
    _currentProgress = _totalAssets < 1 ? 1.0f : static_cast<float>(_loadedAssets) / static_cast<float>(_totalAssets);
    if (OnPreloadProgress) OnPreloadProgress(_currentProgress);
}

// The callback comes last, so a listener finds the manager idle and can start the next scene from
// inside it. `sceneName` must not refer to _currentPreloadingScene, which ResetState clears before
// the method ends.
void ScenePreloadManager::CompletePreloading(const std::string& sceneName, bool success, const std::string& message) {
    if (success) _preloadedScenes.insert(sceneName);
    ResetState();
    if (OnPreloadComplete) OnPreloadComplete(success, message);
}

// Forgets the current run but keeps the finished scenes and cached lists. Raising run_ here
// invalidates every step of that run at once.
void ScenePreloadManager::ResetState() {
    ++run_;
    _isPreloading = false;
    _currentPreloadingScene.clear();
    _currentPreloadData.reset();
    _preloadCoroutine = {};
    _totalAssets = 0;
    _loadedAssets = 0;
    _currentProgress = 0.0f;
}

void ScenePreloadManager::StopPreloading() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ScenePreloadManager_StopPreloading);
    // Must precede ResetState, which drops the handle needed to stop the coroutine.
    if (_preloadCoroutine.IsRunning()) StopCoroutine(_preloadCoroutine);
    ResetState();
    if (OnPreloadComplete) OnPreloadComplete(false, "预加载被取消");
}

// The first path that loads wins and is cached under the scene name. A miss is not cached, so a
// scene without a list is searched for again on each request.
std::shared_ptr<ScenePreloadManager::Data> ScenePreloadManager::GetPreloadData(const std::string& sceneName) {
    BRASK_PATCH_HOOK(PatchNo::ScenePreloadManager_GetPreloadData, std::shared_ptr<Data>, sceneName);
    if (auto cached = _preloadDataCache.find(sceneName); cached != _preloadDataCache.end()) return cached->second;
    for (const std::string& path : PreloadDataPaths(sceneName)) {
        if (auto data = Host::Resources::Load<Data>(path)) {
            _preloadDataCache.emplace(sceneName, data);
            Detail("[ScenePreloadManager] 找到预加载配置: " + path);
            return data;
        }
    }
    return nullptr;
}

bool ScenePreloadManager::IsScenePreloaded(const std::string& sceneName) const {
    BRASK_PATCH_HOOK(PatchNo::ScenePreloadManager_IsScenePreloaded, bool, sceneName);
    return _preloadedScenes.contains(sceneName);
}

// Does not stop a running preload, which holds its own reference to the list and marks its scene
// again when it succeeds.
void ScenePreloadManager::ClearPreloadCache() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ScenePreloadManager_ClearPreloadCache);
    _preloadedScenes.clear();
    _preloadDataCache.clear();
    Qor::D::Log("[ScenePreloadManager] 预加载缓存已清理");
}

// Stopping reports a cancellation even here, so whatever the completion listener captured must
// still be alive at this point.
void ScenePreloadManager::OnDestroy() {
    StopPreloading();
    ClearPreloadCache();
}

}  // namespace Game::Manager
