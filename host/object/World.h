// Host::World: owns every scene object and scene of the running host, delivers the component
// lifecycle in a deterministic order (execution order per type, then creation), and destroys
// objects at the end of the frame. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/base/Event.h"
#include "host/base/Threads.h"
#include "host/object/GameObject.h"
#include "host/object/Scene.h"

namespace Host {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the running host; null when none runs.
    static World* Current();
    static void SetCurrent(World* world);

    // --- Objects ---------------------------------------------------------------------------
    // A new active root object in `scene` (the active scene when null).
    GameObject* CreateGameObject(std::string name = "New Game Object", Scene* scene = nullptr);

    // Destroys an object, a component or an asset at the end of the frame, or `delaySeconds` of
    // scaled time later. The object stays usable until then.
    void Destroy(Object* obj, float delaySeconds = 0.0f);
    // Destroys at once (for tools and for code that must not wait for the frame's end).
    void DestroyImmediate(Object* obj);
    // Keeps the object's hierarchy across scene loads.
    void DontDestroyOnLoad(Object* obj);

    // --- Scenes ----------------------------------------------------------------------------
    Scene* CreateScene(std::string name, int buildIndex = -1);
    Scene* ActiveScene() const {
        HOST_MAIN_THREAD_ONLY("World::ActiveScene");
        return activeScene_;
    }
    bool SetActiveScene(Scene* scene);
    Scene* KeptScene() const {
        HOST_MAIN_THREAD_ONLY("World::KeptScene");
        return keptScene_;
    }
    Scene* FindScene(std::string_view name) const;
    std::vector<Scene*> Scenes() const;
    // Destroys the scene's objects at once and removes it.
    void UnloadScene(Scene* scene);
    const std::vector<Transform*>& RootTransforms(Scene* scene) const;

    // --- Queries (stable creation order) ---------------------------------------------------
    const std::vector<GameObject*>& AllObjects() const {
        HOST_MAIN_THREAD_ONLY("World::AllObjects");
        return order_;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    // The same into `out`, which is emptied first: code that asks every frame keeps its list and
    // allocates nothing once the list has grown.
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        HOST_MAIN_THREAD_ONLY("World::FindObjectsOfType");
        out.clear();
        const TypeIndex& index = IndexOf<T>();
        for (const TypeIndex::Entry& e : index.entries)
            if (Shown(e, includeInactive)) out.push_back(static_cast<T*>(e.asT));
    }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        HOST_MAIN_THREAD_ONLY("World::FindObjectOfType");
        // The first component that is a T of each object, as GetComponent answers it.
        const TypeIndex& index = IndexOf<T>();
        const GameObject* last = nullptr;
        for (const TypeIndex::Entry& e : index.entries) {
            if (e.object == last || e.object->IsDestroyed() || e.component->IsDestroyed()) continue;
            last = e.object;
            if (includeInactive || e.object->activeInHierarchy()) return static_cast<T*>(e.asT);
        }
        return nullptr;
    }
    GameObject* Find(std::string_view nameOrPath) const;

    // --- Execution order -------------------------------------------------------------------
    void SetExecutionOrder(std::type_index type, int order);
    template <typename T>
    void SetExecutionOrder(int order) {
        SetExecutionOrder(std::type_index(typeid(T)), order);
    }

    // --- Activation batches ----------------------------------------------------------------
    // While a batch is open, Awake/OnEnable of new or activated components wait; closing the last
    // batch runs them in execution order. Scene loads and template copies build inside one.
    void BeginBatch();
    void EndBatch();
    class Batch {
    public:
        explicit Batch(World& w) : w_(w) { w_.BeginBatch(); }
        ~Batch() { w_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        World& w_;
    };

    // --- Passes the player loop runs ------------------------------------------------------
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Destroys what is due at scaled time `now` (every plain deferred destroy, and delayed ones
    // whose time has come).
    void ProcessDestroys(double now);
    void BroadcastPause(bool paused);
    void BroadcastFocus(bool focused);
    void BroadcastQuit();
    // Shutdown: every object's OnDisable and OnDestroy, then nothing is left.
    void DestroyAll();
    // Sets the scaled time that delayed destroys count from.
    void SetClock(double now) {
        HOST_MAIN_THREAD_ONLY("World::SetClock");
        now_ = now;
    }

    // --- Hooks for the other host pieces -------------------------------------------------
    // An object stopped being active in the hierarchy (routines on it end).
    Event<GameObject*> ObjectDeactivated;
    // A component (or, with it, its object) is about to be destroyed.
    Event<Component*> ComponentDestroying;

    // Internal: called by GameObject and Transform.
    Component* Attach(GameObject* go, std::unique_ptr<Component> c, std::optional<int> executionOrder);
    void SetActive(GameObject* go, bool value);
    void SetEnabled(Behaviour* b, bool value);
    void Reparent(Transform* t, Transform* newParent, bool worldPositionStays);
    void MoveSibling(Transform* t, int index);
    // Puts `replacement` in place of the object's transform: same placement, parent, sibling
    // place and children; the old one is destroyed. An object keeps its transform (and
    // `replacement` is dropped) when it already has the replacement's type or the replacement is
    // a plain Transform. Returns the object's transform.
    Transform* ReplaceTransform(GameObject* go, std::unique_ptr<Transform> replacement);

private:
    struct PendingDestroy {
        Ref<Object> target;
        double due;
        bool delayed;
    };

    // Callbacks run by ascending execution order, then by creation.
    static bool RunsBefore(const Behaviour* a, const Behaviour* b);
    // The live entries of `list`, each once, in run order.
    static std::vector<Ref<Behaviour>> InRunOrder(std::vector<Ref<Behaviour>> list);
    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    void Activate(Behaviour* b);
    void DeliverEnable(Behaviour* b);
    void DeliverDisable(Behaviour* b);
    void QueueStart(Behaviour* b);
    void HierarchyActivityChanged(GameObject* top, bool nowActive);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void FlushPassChanges();
    template <typename Fn>
    void RunPass(Fn&& fn);
    // Calls a lifecycle method, logging what it throws with the component and object names.
    template <typename Fn>
    void Invoke(Behaviour* b, const char* method, Fn&& fn);
    std::vector<Transform*>& RootsOf(Scene* scene);

    // Every object's components that are a T, in object order then component order, as of the
    // last change of the objects or of their components: the searches by type pass only these.
    struct TypeIndex {
        struct Entry {
            GameObject* object;
            Component* component;
            void* asT;  // the component as a T*
        };
        std::uint64_t structure = 0;
        std::vector<Entry> entries;
    };
    template <typename T>
    const TypeIndex& IndexOf() const {
        TypeIndex& index = typeIndex_[std::type_index(typeid(T))];
        if (index.structure == structure_) return index;
        index.entries.clear();
        for (GameObject* g : order_)
            for (const auto& c : g->components())
                if (T* t = Detail::ComponentAs<T>(c.get())) index.entries.push_back({g, c.get(), static_cast<void*>(t)});
        index.structure = structure_;
        return index;
    }
    // An entry the searches answer: neither it nor its object destroyed, its object active unless
    // asked.
    static bool Shown(const TypeIndex::Entry& e, bool includeInactive) {
        return !e.object->IsDestroyed() && !e.component->IsDestroyed() &&
               (includeInactive || e.object->activeInHierarchy());
    }
    // Objects were made or destroyed, or components added, replaced or removed.
    void StructureChanged() { ++structure_; }

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> order_;
    std::uint64_t structure_ = 1;
    mutable std::unordered_map<std::type_index, TypeIndex> typeIndex_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* keptScene_ = nullptr;
    int nextSceneHandle_ = 1;

    std::vector<Behaviour*> behaviours_;  // sorted by (execution order, sequence)
    std::vector<Behaviour*> pendingRegister_;
    bool inPass_ = false;
    bool needsCompact_ = false;
    std::uint64_t nextSequence_ = 1;

    std::vector<Ref<Behaviour>> startQueue_;
    int batchDepth_ = 0;
    std::vector<Ref<Behaviour>> pendingActivation_;
    std::vector<PendingDestroy> destroyQueue_;
    double now_ = 0.0;
    std::unordered_map<std::type_index, int> executionOrders_;
};

}  // namespace Host
