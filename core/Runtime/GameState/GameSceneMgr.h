// Qor::GameSceneMgr: the framework's scene loader: one level scene (a single-scene load that
// replaces every loaded scene) and one additive scene on top of it, loaded after its asset has
// been loaded through resource management. One load at a time: a load asked for while one runs is
// refused. Start, progress and end of loads and unloads are raised through five events, which
// exist once Init has run. Per running host. Main thread.
#pragma once

#include <string>

#include "core/Runtime/GameState/SceneLoadingEvent.h"
#include "host/routine/Task.h"

namespace Qor {

class GameSceneMgr {
public:
    // Once, before the first load or unload: not loading, and five new, empty events.
    static void Init();

    // The level load: ends when the load has ended (the scene made current and onSceneLoaded raised
    // one frame after the engine's load), or at once when it is refused, has nothing to do (the
    // current scene, or an empty name) or the host cannot load the scene (its error line; the
    // target stays as it was). `assetPath` plays no part in it.
    static Host::Task<> LoadScene(std::string sceneName, bool async = true, std::string assetPath = {});
    // True when the load was started; its end is seen through onSceneLoaded.
    static bool LoadAdditiveSceneAsync(std::string sceneName, std::string assetPath = {});
    // True when the scene was loaded; onSceneLoaded follows one frame later. Never counts as loading.
    static bool LoadAdditiveSceneSync(std::string sceneName, std::string assetPath);
    // A scene that is not loaded unloads without progress; the matching names are emptied either way.
    static Host::Task<> UnloadAdditiveSceneAsync(std::string sceneName);
    static void UnloadAdditiveSceneSync(std::string sceneName);

    // Listeners subscribe to the events themselves: these change nothing.
    static void AddListener() {}
    static void RemoveListener() {}

    static bool IsLoading();
    // Of the running or last load, 0 to 1.
    static float LoadingProgress();
    // The level scene whose load finished last, and the one asked for last.
    static std::string CurrentLevelScene();
    static std::string TargetLevelScene();

    // Null until Init.
    static SceneLoadingEvent* onSceneStartLoading();
    static SceneLoadingEvent* onSceneLoading();
    static SceneLoadingEvent* onSceneLoaded();
    static SceneLoadingEvent* onSceneUnloading();
    static SceneLoadingEvent* onSceneUnloaded();
};

}  // namespace Qor
