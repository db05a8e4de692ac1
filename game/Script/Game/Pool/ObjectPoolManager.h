// ObjectPoolManager: one pool of scene objects per object template. SpawnObject hands out an
// idle instance (making the template's pool on first use), placed and active; ReleaseObject makes
// it inactive and gives it back. Instances are children of the manager's object while idle; one
// that is given back returns there, so that it does not die with an object it was moved under.
// An instance destroyed while handed out keeps its container busy; an idle one destroyed is
// replaced before it would be handed out. With the usage printout on, the pools' counts are
// logged once per frame after a change. Main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/Script/Game/Pool/ObjectPool.h"
#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/assets/Template.h"
#include "host/base/Quaternion.h"
#include "host/base/Vector3.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/routine/Routine.h"

// A pooled instance: the object and its handle, keyed by the object's instance id (never reused).
struct PooledObject {
    int id = 0;
    Host::Ref<Host::GameObject> object;
    friend bool operator==(const PooledObject& a, const PooledObject& b) { return a.id == b.id; }
};
template <>
struct std::hash<PooledObject> {
    std::size_t operator()(const PooledObject& p) const noexcept { return std::hash<int>()(p.id); }
};

class ObjectPoolManager : public Qor::SingletonMonoBehaviour<ObjectPoolManager> {
public:
    using Pool = ObjectPool<PooledObject>;

    // Print the pools' usage after changes (set per scene object).
    bool isLogUsedPoolObject = false;

    // Makes the template's pool afresh with `count` idle instances (replacing one it had).
    void WarmPool(Host::Template* prefab, int count);
    // An active instance of the template at `position` and `rotation` in world space, or null.
    Host::GameObject* SpawnObject(Host::Template* prefab);
    Host::GameObject* SpawnObject(Host::Template* prefab, Host::Vector3 position, Host::Quaternion rotation);
    // Gives an instance back (inactive from then on); one no pool handed out is an error line.
    void ReleaseObject(Host::GameObject* clone);
    // Gives an instance back after `seconds` of game time, by a routine of the manager: the one
    // that played it (an effect) may be switched off, dead or gone by then.
    void ReleaseObjectAfter(Host::GameObject* clone, float seconds);
    // True for an instance a pool handed out and has not had back (pooled objects ask it at their end).
    bool IsSpawned(const Host::GameObject* clone) const;
    // The pools' factory: a new inactive instance under the manager, at the template's local placement.
    Host::GameObject* InstantiatePrefab(Host::Template* prefab);
    void SetIsLogUsedPoolObject(bool value);
    // One line per pool, in the pool map's order.
    void PrintUsedPoolObjectStatue();

    // The template's pool, or null (for tests and the preloader's counts).
    const Pool* PoolOf(const Host::Template* prefab) const;

protected:
    void Awake() override;
    void Update() override;

private:
    Host::Routine ReleaseAfter(Host::Ref<Host::GameObject> clone, float seconds);
    struct Entry {
        std::shared_ptr<Host::Template> prefab;  // kept alive while its pool is
        std::unique_ptr<Pool> pool;
    };
    // Created with the component (Awake); null before.
    std::unique_ptr<std::unordered_map<const Host::Template*, Entry>> prefabPoolDictinary_;
    std::vector<const Host::Template*> poolOrder_;
    std::unique_ptr<std::unordered_map<int, Pool*>> usedPoolObjectbDictinary_;
    // Pools replaced by a second WarmPool: their handed-out instances still go back to them.
    std::vector<std::unique_ptr<Pool>> replacedPools_;
    bool dirty_ = false;
};
