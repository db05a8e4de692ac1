#include "host/scene/SceneManager.h"

#include <mutex>

#include "host/base/Log.h"
#include "host/object/World.h"

namespace Host {

namespace {
struct Entry {
    std::string name;
    SceneManager::Source source;
};
std::vector<Entry>& List() {
    static std::vector<Entry> list;
    return list;
}
int IndexOf(std::string_view name) {
    auto& l = List();
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i].name == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

void SceneManager::Register(std::string name, Source source) {
    const int i = IndexOf(name);
    if (i >= 0)
        List()[i].source = std::move(source);
    else
        List().push_back({std::move(name), std::move(source)});
}

std::vector<std::string> SceneManager::BuildList() {
    std::vector<std::string> out;
    for (auto& e : List()) out.push_back(e.name);
    return out;
}

void SceneManager::ClearBuildList() { List().clear(); }

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const int i = IndexOf(name);
    if (i < 0) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
        return false;
    }
    return LoadScene(i, mode);
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    World* w = World::Current();
    if (!w) {
        Log::Error("LoadScene called while no host runs");
        return false;
    }
    if (buildIndex < 0 || buildIndex >= static_cast<int>(List().size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return false;
    }
    const Entry entry = List()[buildIndex];
    if (mode == LoadSceneMode::Single) {
        for (Scene* s : w->Scenes()) w->UnloadScene(s);
    }
    Scene* scene = w->CreateScene(entry.name, buildIndex);
    {
        World::Batch batch(*w);
        Scene* previous = w->ActiveScene();
        // Objects the source creates without naming a scene land in the new one.
        w->SetActiveScene(scene);
        try {
            if (entry.source) entry.source(*scene);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
        if (mode == LoadSceneMode::Additive && previous) w->SetActiveScene(previous);
    }
    SceneLoaded().Raise(scene, mode);
    return true;
}

Scene* SceneManager::GetActiveScene() {
    World* w = World::Current();
    return w ? w->ActiveScene() : nullptr;
}

Event<Scene*, LoadSceneMode>& SceneManager::SceneLoaded() {
    static Event<Scene*, LoadSceneMode> e;
    return e;
}

}  // namespace Host
