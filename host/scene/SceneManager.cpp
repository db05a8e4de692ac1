/*
 * Keeps the list of loadable scenes and turns a name or build index into a scene built in the
 * current world. A load resolves its request to an entry, reads and parses the content, and only
 * then changes the world and raises SceneLoaded. Immediate loads do this within the call, while
 * asynchronous ones run the same two steps from a callback on the frame queue. Names are looked up
 * in the build list first and in loaded bundles second.
 */
#include "host/scene/SceneManager.h"

#include <optional>

#include "host/assets/AssetBundle.h"
#include "host/assets/ContentFile.h"
#include "host/assets/FrameQueue.h"
#include "host/base/Log.h"
#include "host/base/RunSetting.h"
#include "host/object/World.h"
#include "host/scene/SceneReader.h"

namespace Host {

namespace {
// An entry gets its content in one of three ways: `read` for a bundle scene, `file` for a packaged
// file, or `source` for a scene built by code. Prepare and Activate test them in that order, and
// an entry with none of them gives an empty scene.
struct Entry {
    std::string name;
    SceneManager::Source source;
    std::string file;  // set for file-backed scenes
    std::string label = {};  // set for a scene of a loaded bundle: the bundle file and the scene path
    std::function<std::optional<std::string>()> read = {};  // and how its file is read
};
// The build list; a run may add to it or clear it for itself.
RunSetting<std::vector<Entry>>& List() {
    // A function-local static is constructed on first use, so the list exists even for a caller
    // that runs during static initialisation.
    static RunSetting<std::vector<Entry>> list;
    return list;
}
// The position in the list is the scene's build index; -1 means the name is not there.
int IndexIn(const std::vector<Entry>& l, std::string_view name) {
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i].name == name) return static_cast<int>(i);
    return -1;
}
int IndexOf(std::string_view name) {
    return List().Read([name](const std::vector<Entry>& l) { return IndexIn(l, name); });
}
int Count() {
    return List().Read([](const std::vector<Entry>& l) { return static_cast<int>(l.size()); });
}
// The entry at `buildIndex`, none past the end.
std::optional<Entry> At(int buildIndex) {
    return List().Read([buildIndex](const std::vector<Entry>& l) -> std::optional<Entry> {
        if (buildIndex < 0 || buildIndex >= static_cast<int>(l.size())) return std::nullopt;
        // Returns a copy, so a caller can go on using the entry after the list has changed.
        return l[static_cast<std::size_t>(buildIndex)];
    });
}
// Replaces an entry of the same name in place, so names stay unique and indices stay put. With A,
// B, C in the list, putting B again leaves it at 1, while a new D gets 3.
void Put(Entry entry) {
    List().Update([&entry](std::vector<Entry>& l) {
        const int i = IndexIn(l, entry.name);
        if (i >= 0)
            l[static_cast<std::size_t>(i)] = std::move(entry);
        else
            l.push_back(std::move(entry));
    });
}

bool CheckHost() {
    if (!World::Current()) {
        Log::Error("LoadScene called while no host runs");
        return false;
    }
    return true;
}

bool CheckIndex(int buildIndex) {
    // The host is checked first, so a call without one logs that reason alone and not a bad index
    // too.
    if (!CheckHost()) return false;
    if (buildIndex < 0 || buildIndex >= Count()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return false;
    }
    return true;
}

// A scene of a loaded streamed-scene bundle, by path or name; it has no build index.
std::optional<Entry> BundleScene(std::string_view name) {
    auto scene = AssetBundle::FindScene(name);
    if (!scene) return std::nullopt;
    // The bundle scene's `source` is text and fills `label`, the fourth field; the build callback
    // and the file stay empty, so `read` supplies the content.
    return Entry{scene->name, {}, {}, scene->source, scene->read};
}

// Returns -1 for a bundle scene as well as for an unknown name, and logs only for the unknown one.
// Callers therefore try BundleScene after a -1 and add no message of their own.
int CheckName(std::string_view name) {
    const int i = IndexOf(name);
    if (i < 0 && !AssetBundle::FindScene(name))
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
    return i;
}

// A scene's content, read and checked, ready to be built.
struct Prepared {
    Entry entry;
    // -1 for a bundle scene.
    int buildIndex;
    // Stays empty for a scene built by `source`.
    SceneDocument document;
};

// Does the part of a load that can fail on bad content, without touching the world: when it
// returns none, the scenes already loaded are still in place. An entry without `read` or `file`
// has nothing to read and passes straight through.
std::optional<Prepared> Prepare(Entry entry, int buildIndex) {
    Prepared p{std::move(entry), buildIndex, {}};
    if (p.entry.read || !p.entry.file.empty()) {
        std::optional<SceneDocument> document;
        if (p.entry.read) {
            const auto text = p.entry.read();
            if (text) document = SceneReader::ParseScene(*text, p.entry.label);
        } else {
            document = SceneReader::ReadSceneFile(p.entry.file);
        }
        if (!document) {
            Log::Error("Scene '" + p.entry.name + "' couldn't be loaded");
            return std::nullopt;
        }
        p.document = std::move(*document);
    }
    return p;
}

// Returns null only when no host runs. In single mode the present scenes are unloaded before the
// new one is created, so the content has to be prepared beforehand.
Scene* Activate(const Prepared& p, LoadSceneMode mode) {
    World* w = World::Current();
    if (!w) return nullptr;
    if (mode == LoadSceneMode::Single) {
        for (Scene* s : w->Scenes()) w->UnloadScene(s);
    }
    Scene* scene = w->CreateScene(p.entry.name, p.buildIndex);
    {
        // The block closes the batch before SceneLoaded is raised, so listeners run outside it.
        World::Batch batch(*w);
        Scene* previous = w->ActiveScene();
        // Objects the source creates without naming a scene land in the new one.
        w->SetActiveScene(scene);
        try {
            if (p.entry.read || !p.entry.file.empty()) {
                SceneReader reader(p.entry.read ? p.entry.label : ContentFile::PackagedPath(p.entry.file));
                // A scene loaded alone brings its render settings before its objects wake; one added
                // to others keeps theirs, as the active scene's settings are the ones drawn.
                if (mode == LoadSceneMode::Single) reader.ApplySections(p.document.sections);
                reader.Build(p.document.objects, scene);
            } else if (p.entry.source) {
                p.entry.source(*scene);
            }
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
        // An additive load gives the active role back to the scene that had it. This stands after
        // the catch so that it also happens when building failed; with no previous scene the new
        // one stays active.
        if (mode == LoadSceneMode::Additive && previous) w->SetActiveScene(previous);
    }
    SceneManager::SceneLoaded().Raise(scene, mode);
    return scene;
}

// Scene names from a build list become file names: one plain name each.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}
}  // namespace

void SceneManager::Register(std::string name, Source source) {
    Put({std::move(name), std::move(source), {}});
}

void SceneManager::RegisterFile(std::string name, std::string file) {
    Put({std::move(name), {}, std::move(file)});
}

bool SceneManager::LoadBuildListFile(const std::string& file) {
    const std::string path = ContentFile::PackagedPath(file);
    const auto text = ContentFile::Read(path);
    if (!text) {
        Log::Error("Cannot read the build list " + path);
        return false;
    }
    const auto doc = ContentFile::ParseJson(*text, path);
    if (!doc) return false;
    // Points into `doc`, which has to stay alive until the last loop is done.
    const nlohmann::json* scenes = doc->is_object() && doc->contains("scenes") ? &(*doc)["scenes"] : nullptr;
    if (!scenes || !scenes->is_array()) {
        Log::Error("Invalid build list " + path + ": \"scenes\" is not a list");
        return false;
    }
    // The names are checked in a pass of their own before the first is registered, so a list with
    // one bad name adds nothing.
    for (const auto& s : *scenes) {
        if (!s.is_string() || !IsPlainName(s.get<std::string>())) {
            Log::Error("Invalid build list " + path + ": " + s.dump() + " is not a scene name");
            return false;
        }
    }
    // "Cave" is registered with the file "Scenes/Cave.json". Entries are added to the present
    // list, and a name already there keeps its index.
    for (const auto& s : *scenes) RegisterFile(s.get<std::string>(), "Scenes/" + s.get<std::string>() + ".json");
    return true;
}

std::vector<std::string> SceneManager::BuildList() {
    return List().Read([](const std::vector<Entry>& l) {
        std::vector<std::string> out;
        for (const auto& e : l) out.push_back(e.name);
        return out;
    });
}

// Asynchronous loads by index that have not yet read their scene look it up later; after a clear
// they find nothing and finish with a null scene.
void SceneManager::ClearBuildList() {
    List().Update([](std::vector<Entry>& l) { l.clear(); });
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const int i = CheckName(name);
    // The overload by index checks the host itself, so CheckHost is needed only on the bundle path
    // below.
    if (i >= 0) return LoadScene(i, mode);
    auto entry = BundleScene(name);
    if (!entry || !CheckHost()) return false;
    const auto prepared = Prepare(std::move(*entry), -1);
    return prepared && Activate(*prepared, mode) != nullptr;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (!CheckIndex(buildIndex)) return false;
    auto entry = At(buildIndex);
    // `entry` is tested although the index was just checked, because At reports a missing entry as
    // none.
    const auto prepared = entry ? Prepare(std::move(*entry), buildIndex) : std::nullopt;
    return prepared && Activate(*prepared, mode) != nullptr;
}

namespace {
// Reads the scene `entryAt` gives (none when it is gone by then) on the next frame and builds it
// once activation is allowed; `read` and `finish` report to the operation.
void StartAsync(std::shared_ptr<SceneLoadOperation> op, std::function<std::optional<Entry>()> entryAt, int buildIndex,
                LoadSceneMode mode, std::function<void()> read, std::function<void(Scene*)> finish) {
    // `prepared` and `started` are copied into the mutable callback, whose own copies carry the
    // state from one frame to the next. Returning false keeps the callback queued and returning
    // true ends it.
    std::optional<Prepared> prepared;
    bool started = false;
    FrameQueue::Post([op, entryAt = std::move(entryAt), buildIndex, mode, read = std::move(read),
                      finish = std::move(finish), prepared, started]() mutable {
        // Runs on the first call only, so waiting for activation does not read the file again.
        if (!started) {
            started = true;
            auto entry = entryAt();
            if (entry) prepared = Prepare(std::move(*entry), buildIndex);
            if (!prepared) {
                finish(nullptr);
                return true;
            }
            read();
        }
        // Tested right after the read as well, so a load that is allowed to activate reads and
        // builds on the same frame.
        if (!op->allowSceneActivation()) return false;
        finish(Activate(*prepared, mode));
        return true;
    });
}
}  // namespace

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const int i = CheckName(name);
    if (i >= 0) return LoadSceneAsync(i, mode);
    // The bundle entry is looked up now and carried along in the callback, unlike a build-list
    // scene, which is looked up when it is read.
    auto entry = BundleScene(name);
    if (!entry || !CheckHost()) return nullptr;
    auto op = std::make_shared<SceneLoadOperation>();
    // The callbacks hold a plain pointer; the queued function also holds `op`, so the operation
    // outlives them even if the caller drops its handle.
    SceneLoadOperation* o = op.get();
    StartAsync(
        op, [entry = std::move(*entry)] { return std::optional(entry); }, -1, mode, [o] { o->SetReadProgress(); },
        [o](Scene* scene) { o->Finish(scene); });
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (!CheckIndex(buildIndex)) return nullptr;
    auto op = std::make_shared<SceneLoadOperation>();
    SceneLoadOperation* o = op.get();
    // The index is resolved on the later frame, so the load uses whatever entry stands there by
    // then. CheckIndex has only vouched for the list as it is now.
    StartAsync(
        op, [buildIndex] { return At(buildIndex); }, buildIndex, mode, [o] { o->SetReadProgress(); },
        [o](Scene* scene) { o->Finish(scene); });
    return op;
}

Scene* SceneManager::GetActiveScene() {
    World* w = World::Current();
    return w ? w->ActiveScene() : nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    World* w = World::Current();
    return w && w->SetActiveScene(scene);
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    World* w = World::Current();
    // An empty name finds nothing and is not passed on to the world.
    return w && !name.empty() ? w->FindScene(name) : nullptr;
}

Scene* SceneManager::GetSceneByPath(std::string_view path) {
    // A bundle's path is tried first because it gives the scene's name directly, without deriving
    // it from the file name.
    if (const auto scene = AssetBundle::FindScene(path)) return GetSceneByName(scene->name);
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is kept.
    // "Levels/Cave.v2.json" becomes "Cave.v2", as only the last extension is cut.
    std::string_view stem = path.substr(path.find_last_of('/') + 1);
    if (const auto dot = stem.find_last_of('.'); dot != std::string_view::npos) stem = stem.substr(0, dot);
    return GetSceneByName(stem);
}

namespace {
// Makes Complete public so that the queued callback, which is not a member, can finish the
// operation.
class UnloadOperation : public LoadOperation {
public:
    using LoadOperation::Complete;
};
}  // namespace

std::shared_ptr<LoadOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    World* w = World::Current();
    if (!w || !scene || !scene->isLoaded()) return nullptr;
    auto op = std::make_shared<UnloadOperation>();
    // The callback remembers the handle and not the pointer, since the scene may be destroyed
    // before the next frame and the pointer would then dangle.
    const int handle = scene->handle();
    FrameQueue::Post([op, handle] {
        // The scene may have gone meanwhile (a single-mode load): unload it only while it is there.
        if (World* world = World::Current())
            for (Scene* s : world->Scenes())
                if (s->handle() == handle) world->UnloadScene(s);
        // Completes even when the scene or the host has gone, so that a caller waiting on the
        // operation is not left hanging.
        op->Complete();
        return true;
    });
    return op;
}

std::shared_ptr<LoadOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    // An unknown name gives a null scene, and with it a null operation.
    return UnloadSceneAsync(GetSceneByName(name));
}

bool SceneManager::UnloadScene(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    // The scene of kept objects stays.
    if (!scene || scene == World::Current()->KeptScene()) return false;
    World::Current()->UnloadScene(scene);
    return true;
}

Event<Scene*, LoadSceneMode>& SceneManager::SceneLoaded() {
    // One event for the whole process, created on first use; immediate and asynchronous loads both
    // raise it through Activate.
    static Event<Scene*, LoadSceneMode> e;
    return e;
}

}  // namespace Host
