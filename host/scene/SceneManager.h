// Host::SceneManager: scenes loaded by name, in single mode (the previous scenes' objects go, kept
// objects stay) or additively, and the scene-loaded event. A scene's content comes from the
// source registered under its name. Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Event.h"
#include "host/object/Scene.h"

namespace Host {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    // Fills a freshly created, empty scene. Runs inside an activation batch: the new objects'
    // Awake and OnEnable run after the whole scene is built, in execution order.
    using Source = std::function<void(Scene&)>;

    // Adds a scene to the build's list (its build index is its place in the list). A second
    // registration under the same name replaces the source and keeps the index.
    static void Register(std::string name, Source source);
    static std::vector<std::string> BuildList();
    static void ClearBuildList();

    // Loads now. False (and an error line) when no scene of that name or index is known.
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* GetActiveScene();

    // Raised after a scene is loaded and its objects created, with the scene and the mode.
    static Event<Scene*, LoadSceneMode>& SceneLoaded();
};

}  // namespace Host
