/*
 * Keeps two maps in step: template to current pool, and instance id to the pool that handed the
 * instance out. Spawning goes from template to pool to instance and then records the id; releasing
 * starts from the id, so it needs no template. WarmPool, SpawnObject and ReleaseObject mark the
 * counts as changed, and Update turns that mark into a printout. Awake has to run first, since it
 * creates both maps.
 */
#include "game/Script/Game/Pool/ObjectPoolManager.h"

#include <string>

#include "common/Runtime/Debug/D.h"
#include "game/Script/Game/Pool/PoolPatchNumbers.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Waits.h"
#include "host/scene/Instantiate.h"

using Brask::HotFix::PatchNo::ObjectPoolManager_InstantiatePrefab;
using Brask::HotFix::PatchNo::ObjectPoolManager_PrintUsedPoolObjectStatue;
using Brask::HotFix::PatchNo::ObjectPoolManager_ReleaseObject;
using Brask::HotFix::PatchNo::ObjectPoolManager_SetIsLogUsedPoolObject;
using Brask::HotFix::PatchNo::ObjectPoolManager_SpawnObject;
using Brask::HotFix::PatchNo::ObjectPoolManager_WarmPool;

namespace {
// Built during static initialization, so the type is registered before main runs. Only the
// printout switch is registered as a field; the pools and maps are runtime state.
const Host::TypeRegistration kObjectPoolManager = Host::RegisterType<ObjectPoolManager>("ObjectPoolManager")
                                                      .Base<Host::Behaviour>()
                                                      .Field("isLogUsedPoolObject", &ObjectPoolManager::isLogUsedPoolObject);
}  // namespace

// Until this has run, WarmPool returns without doing anything, SpawnObject logs an error and
// returns null, and IsSpawned answers false.
void ObjectPoolManager::Awake() {
    prefabPoolDictinary_ = std::make_unique<std::unordered_map<const Host::Template*, Entry>>();
    usedPoolObjectbDictinary_ = std::make_unique<std::unordered_map<int, Pool*>>();
}

void ObjectPoolManager::Update() {
    // Changes made while the printout is off leave dirty_ set, so switching it on prints at the
    // next Update. Three spawns in one frame still give one printout.
    if (isLogUsedPoolObject && dirty_) {
        PrintUsedPoolObjectStatue();
        dirty_ = false;
    }
}

void ObjectPoolManager::WarmPool(Host::Template* prefab, int count) {
    BRASK_PATCH_HOOK_VOID(ObjectPoolManager_WarmPool, prefab, count);
    if (!prefabPoolDictinary_ || !Host::IsAlive(prefab)) return;
    auto found = prefabPoolDictinary_->find(prefab);
    if (found != prefabPoolDictinary_->end())
        Qor::D::Log("Pool for prefab " + prefab->name() + " has already been created");
    // The pool is built before the map is touched. The factory turns a failed instantiation into
    // id 0 with a null object, which SpawnObject checks for; the last argument lets the pool ask
    // whether an instance still exists.
    auto pool = std::make_unique<Pool>(
        [this, prefab] {
            Host::GameObject* made = InstantiatePrefab(prefab);
            return PooledObject{made ? made->GetInstanceID() : 0, made};
        },
        count, [](const PooledObject& item) { return Host::IsAlive(item.object); });
    if (found != prefabPoolDictinary_->end()) {
        // The old pool is kept, not destroyed, because usedPoolObjectbDictinary_ holds raw
        // pointers to it for instances still out. The template already stands in poolOrder_, so it
        // is not added again.
        replacedPools_.push_back(std::move(found->second.pool));
        found->second.pool = std::move(pool);
    } else {
        // The entry shares ownership of the template, so the raw pointer used as map key, in
        // poolOrder_ and in the factory stays valid after other owners let go.
        auto shared = std::static_pointer_cast<Host::Template>(prefab->weak_from_this().lock());
        prefabPoolDictinary_->emplace(prefab, Entry{std::move(shared), std::move(pool)});
        poolOrder_.push_back(prefab);
    }
    dirty_ = true;
}

// Goes through the full overload, so both ways of spawning share its checks, hook and bookkeeping.
Host::GameObject* ObjectPoolManager::SpawnObject(Host::Template* prefab) {
    return SpawnObject(prefab, Host::Vector3(0, 0, 0), Host::Quaternion::identity());
}

Host::GameObject* ObjectPoolManager::SpawnObject(Host::Template* prefab, Host::Vector3 position,
                                                 Host::Quaternion rotation) {
    BRASK_PATCH_HOOK(ObjectPoolManager_SpawnObject, Host::GameObject*, prefab);
    if (!Host::IsAlive(prefab)) {
        Qor::D::Error("[ObjectPoolManager] 预制体为null，无法生成对象！");
        return nullptr;
    }
    if (!prefabPoolDictinary_) {
        Qor::D::Error("[ObjectPoolManager] prefabPoolDictinary未初始化！");
        return nullptr;
    }
    // A template never warmed gets a pool of one here, so the lookup on the next line finds an
    // entry. Warming beforehand with a larger count avoids instantiating during play.
    if (!prefabPoolDictinary_->contains(prefab)) WarmPool(prefab, 1);
    Pool* pool = prefabPoolDictinary_->at(prefab).pool.get();
    PooledObject item = pool->GetObjectPoolContainerItem();
    Host::GameObject* clone = item.object.Get();
    if (!clone) {
        // The factory could make nothing (a broken template, logged by the copy).
        pool->ReleaseItem(item);
        return nullptr;
    }
    // Placed while still inactive, so whatever runs on activation already sees the final position
    // and rotation.
    clone->transform()->SetPositionAndRotation(position, rotation);
    clone->SetActive(true);
    (*usedPoolObjectbDictinary_)[item.id] = pool;
    dirty_ = true;
    return clone;
}

// Rests on the entry SpawnObject adds and ReleaseObject erases. A destroyed instance gives false
// even if its entry is still there.
bool ObjectPoolManager::IsSpawned(const Host::GameObject* clone) const {
    return Host::IsAlive(clone) && usedPoolObjectbDictinary_ &&
           usedPoolObjectbDictinary_->contains(clone->GetInstanceID());
}

void ObjectPoolManager::ReleaseObjectAfter(Host::GameObject* clone, float seconds) {
    if (Host::IsAlive(clone)) StartCoroutine(ReleaseAfter(clone, seconds));
}

// The handle is held in the routine's frame across the wait, so an instance destroyed meanwhile
// reads as null and is skipped.
Host::Routine ObjectPoolManager::ReleaseAfter(Host::Ref<Host::GameObject> clone, float seconds) {
    co_yield Host::WaitForSeconds(seconds);
    if (Host::GameObject* c = clone.Get()) ReleaseObject(c);
}

void ObjectPoolManager::ReleaseObject(Host::GameObject* clone) {
    BRASK_PATCH_HOOK_VOID(ObjectPoolManager_ReleaseObject, clone);
    if (!Host::IsAlive(clone)) return;
    // Switched off before the lookup, so an object that no pool handed out also ends up inactive,
    // besides the error line.
    clone->SetActive(false);
    auto found = usedPoolObjectbDictinary_ ? usedPoolObjectbDictinary_->find(clone->GetInstanceID())
                                           : std::unordered_map<int, Pool*>::iterator{};
    // The null test must come first: without a map, found is a default iterator that may not be
    // compared with end().
    if (!usedPoolObjectbDictinary_ || found == usedPoolObjectbDictinary_->end()) {
        Qor::D::Error("[ObjectPoolManager] No pool contains the object: " + clone->name() +
                      " (This might indicate a double release or state issue)");
        return;
    }
    // Back under the manager, so that the idle instance does not go with an object it was moved under.
    if (clone->transform()->parent() != transform()) clone->transform()->SetParent(transform(), false);
    // The pool is read through the iterator, so this comes before the erase that invalidates it.
    // With the entry gone, a second release of the same instance takes the error path above.
    found->second->ReleaseItem(PooledObject{clone->GetInstanceID(), clone});
    usedPoolObjectbDictinary_->erase(found);
    dirty_ = true;
}

Host::GameObject* ObjectPoolManager::InstantiatePrefab(Host::Template* prefab) {
    BRASK_PATCH_HOOK(ObjectPoolManager_InstantiatePrefab, Host::GameObject*, prefab);
    if (!Host::IsAlive(prefab)) return nullptr;
    Host::InstantiateOptions options;
    options.parent = transform();
    options.worldPositionStays = false;
    Host::GameObject* made = Host::Instantiate(*prefab, options);
    // Instances enter the pool switched off; SpawnObject is what turns them on.
    if (made) made->SetActive(false);
    return made;
}

void ObjectPoolManager::SetIsLogUsedPoolObject(bool value) {
    BRASK_PATCH_HOOK_VOID(ObjectPoolManager_SetIsLogUsedPoolObject, value);
    isLogUsedPoolObject = value;
}

void ObjectPoolManager::PrintUsedPoolObjectStatue() {
    BRASK_PATCH_HOOK_VOID(ObjectPoolManager_PrintUsedPoolObjectStatue);
    if (!prefabPoolDictinary_) return;
    // poolOrder_ gives the order in which templates were first warmed, which an unordered map
    // would not. Each template in it was added together with its map entry and neither is removed,
    // so at() finds it. Replaced pools are not counted.
    for (const Host::Template* prefab : poolOrder_) {
        const Pool& pool = *prefabPoolDictinary_->at(prefab).pool;
        Qor::D::Log("Object Pool for Prefab: {0} In Use: {1} Total {2}", prefab->name(), pool.CountUsedItems(),
                    pool.Count());
    }
}

// Gives the current pool only, not one that a later WarmPool replaced. Asking does not create an
// entry.
const ObjectPoolManager::Pool* ObjectPoolManager::PoolOf(const Host::Template* prefab) const {
    if (!prefabPoolDictinary_) return nullptr;
    auto found = prefabPoolDictinary_->find(prefab);
    return found == prefabPoolDictinary_->end() ? nullptr : found->second.pool.get();
}
