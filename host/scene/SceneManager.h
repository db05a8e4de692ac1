// Host::SceneManager: scenes loaded by name, in single mode (the previous scenes' objects go, kept
// objects stay) or additively, at once or across frames, and the scene-loaded event. A scene's
// content comes from its scene file under content/, from a source registered in code, or from a
// loaded streamed-scene bundle (by its path or name, without a build index). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Event.h"
#include "host/object/Scene.h"
#include "host/scene/SceneLoadOperation.h"

namespace Host {

enum class LoadSceneMode { Single, Additive };
HOST_ENUM_NAMES(LoadSceneMode, Single, Additive);

class SceneManager {
public:
    // Fills a freshly created, empty scene. Runs inside an activation batch: the new objects'
    // Awake and OnEnable run after the whole scene is built, in execution order.
    using Source = std::function<void(Scene&)>;

    // Adds a scene to the build's list (its build index is its place in the list). A second
    // registration under the same name replaces the source and keeps the index. The list is per
    // run (Host::RunSetting): what a running host adds or clears goes with it; what is added while
    // none runs, every run starts with.
    static void Register(std::string name, Source source);
    // Adds a scene whose content is a scene file (relative to the packaged folder, or absolute).
    static void RegisterFile(std::string name, std::string file);
    // Adds the scenes a build-list file names ({"scenes": ["Boot", ...]}, relative to the packaged
    // folder), each read from "Scenes/<name>.json". False (and an error line) when the list is
    // missing or broken.
    static bool LoadBuildListFile(const std::string& file = "Scenes/BuildList.json");
    static std::vector<std::string> BuildList();
    static void ClearBuildList();

    // Loads now. False (and an error line) when no scene of that name or index is known, or when
    // its file cannot be read; the scenes loaded before are then left as they were.
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads across frames (see SceneLoadOperation). Null (and an error line) for an unknown scene;
    // a file that cannot be read ends the operation with no scene. Needs a running host.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* GetActiveScene();
    // Objects created without naming a scene land in the active one. False (nothing changes) for a
    // scene that is not loaded.
    static bool SetActiveScene(Scene* scene);
    // A loaded scene by its name, or by the path of a scene a loaded bundle holds (else the path's
    // file name without extension); null when none is loaded.
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByPath(std::string_view path);
    // Unloads the scene on the next frame; null when it is not loaded (or no host runs).
    static std::shared_ptr<LoadOperation> UnloadSceneAsync(Scene* scene);
    // The loaded scene of that name (as GetSceneByName finds it), on the next frame; null when
    // none is loaded.
    static std::shared_ptr<LoadOperation> UnloadSceneAsync(std::string_view name);
    // The same at once; false when none is loaded.
    static bool UnloadScene(std::string_view name);

    // Raised after a scene is loaded and its objects created, with the scene and the mode.
    static Event<Scene*, LoadSceneMode>& SceneLoaded();
};

}  // namespace Host
