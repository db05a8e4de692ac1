// Game::Manager::ScenePreloadManager: preloads a scene's assets before it is played: it finds the
// scene's preload list (Game::Data::ScenePreloadData) among the packaged resources, warms the
// object pools of its templates, then walks its materials, textures, audio clips, sprites and
// other assets, at most maxLoadPerFrame present entries a frame per step (empty entries cost no
// frame), reporting the progress after every entry and the outcome once. Stopping ends the step
// under way as well, so that no progress follows the cancellation. Main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "game/Script/Game/Data/ScenePreloadData.h"
#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/routine/Routine.h"

namespace Game::Manager {

class ScenePreloadManager : public Qor::SingletonMonoBehaviour<ScenePreloadManager> {
public:
    using Data = Game::Data::ScenePreloadData;

    int defaultPrefabWarmCount = 3;
    int maxLoadPerFrame = 5;
    bool enableDetailedLog = false;

    // Single listeners (setting one replaces the last; empty for none).
    std::function<void(float)> OnPreloadProgress;
    std::function<void(bool, const std::string&)> OnPreloadComplete;

    // Starts preloading `sceneName`; the outcome always reaches OnPreloadComplete (at once for the
    // refusals and a scene preloaded before).
    void PreloadSceneResourcesAsync(const std::string& sceneName, bool forceReload = false);
    // Ends a preload under way (and its step), resets and reports "预加载被取消", also when idle.
    void StopPreloading();
    // The scene's preload list, from the cache or the packaged resources; null when it has none.
    std::shared_ptr<Data> GetPreloadData(const std::string& sceneName);
    bool IsScenePreloaded(const std::string& sceneName) const;
    void ClearPreloadCache();

    bool IsPreloading() const { return _isPreloading; }
    const std::string& CurrentPreloadingScene() const { return _currentPreloadingScene; }
    float CurrentProgress() const { return _currentProgress; }
    const std::shared_ptr<Data>& CurrentPreloadData() const { return _currentPreloadData; }

    // The walk over one list of assets, named `typeName` in log lines.
    template <typename T>
    Host::Routine PreloadAssetArray(std::vector<std::shared_ptr<T>> assets, std::string typeName);

    // Where a scene's preload list may lie, in the order they are tried.
    static std::vector<std::string> PreloadDataPaths(const std::string& sceneName);

protected:
    void OnDestroy() override;

private:
    Host::Routine PreloadRoutine(std::string sceneName, std::shared_ptr<Data> data);
    Host::Routine PreloadPrefabs(std::shared_ptr<Data> data);
    void UpdateProgress();
    void CompletePreloading(const std::string& sceneName, bool success, const std::string& message);
    void ResetState();
    void Detail(const std::string& line) const {
        if (enableDetailedLog) Qor::D::Log(line);
    }

    bool _isPreloading = false;
    std::string _currentPreloadingScene;
    std::shared_ptr<Data> _currentPreloadData;
    Host::RoutineHandle _preloadCoroutine;
    int _totalAssets = 0;
    int _loadedAssets = 0;
    float _currentProgress = 0.0f;
    std::set<std::string, std::less<>> _preloadedScenes;
    std::map<std::string, std::shared_ptr<Data>, std::less<>> _preloadDataCache;
    // Bumped by every stop and completion: a step of an earlier run that is still scheduled does nothing.
    int run_ = 0;
};

template <typename T>
Host::Routine ScenePreloadManager::PreloadAssetArray(std::vector<std::shared_ptr<T>> assets, std::string typeName) {
    if (assets.empty()) co_return;
    Detail("[ScenePreloadManager] 开始预加载" + typeName + "，数量: " + std::to_string(assets.size()));
    const int run = run_;
    int loadedInFrame = 0;
    for (const std::shared_ptr<T>& asset : assets) {
        if (run != run_) co_return;
        if (!Host::IsAlive(asset.get())) {
            UpdateProgress();
            continue;
        }
        std::string name;
        try {
            name = asset->name();
            Detail("[ScenePreloadManager] 预加载" + typeName + ": " + name);
        } catch (const std::exception& e) {
            Qor::D::Error("[ScenePreloadManager] " + typeName + "预加载失败: " + name + ", 错误: " + e.what());
        }
        UpdateProgress();
        if (++loadedInFrame >= maxLoadPerFrame) {
            loadedInFrame = 0;
            co_yield nullptr;
        }
    }
}

}  // namespace Game::Manager
