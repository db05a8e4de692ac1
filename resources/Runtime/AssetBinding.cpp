/*
 * Counts the handle references each owner has taken over and unloads that many when the owner
 * goes. An owner is served by a holder component on a child object, by a table keyed by object
 * address, or by a list of weak references to shared objects. Named owners use the weak list and
 * are kept alive by the table that names them. Update polls for owners that are gone at intervals,
 * while UnloadAssets and DestroyOwner release at once. Binding adds no reference itself, so the
 * caller must have loaded the handle once per bind.
 */
#include "resources/Runtime/AssetBinding.h"

#include <unordered_map>

#include "common/Runtime/Utils/ListPool.h"
#include "common/Runtime/Utils/Pool.h"
#include "common/Runtime/Utils/WeakRef.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "resources/Runtime/Asset/Asset.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/ImageLoadSessionManager.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor {

using ResourceManagement::Asset;
using ResourceManagement::AssetBinding;
using ResourceManagement::AssetManager;
using CountPool = Utility::ListPool<std::pair<std::shared_ptr<Asset>, int>>;

// ---- AssetBinding ----

void AssetBinding::Add(Counts& counts, const std::shared_ptr<Asset>& handle) {
    for (auto& [bound, count] : counts)
        if (bound == handle) {
            ++count;
            return;
        }
    counts.emplace_back(handle, 1);
}

void AssetBinding::Release(const Counts& counts) {
    // A handle bound three times is one pair with count 3 and gets three Unload calls.
    for (const auto& [handle, count] : counts)
        for (int i = 0; i < count; ++i) handle->Unload();
}

void AssetBinding::BindAsset(const std::shared_ptr<Asset>& handle) {
    if (handle) Add(m_AssetBindings, handle);
}

void AssetBinding::BindAsset(std::string_view assetPath) { BindAsset(AssetManager::FindAsset(assetPath)); }

void AssetBinding::OnDestroy() {
    Release(m_AssetBindings);
    m_AssetBindings.clear();
}

// ---- The owner tables of the facade ----

namespace {
// The map key is only an address, so `ref` is what tells whether that object still exists.
struct OwnerEntry {
    Host::Ref<Host::Object> ref;
    AssetBinding::Counts* counts;
};
struct WeakEntry {
    WeakRef<void>* ref;
    const void* target;
    AssetBinding::Counts* counts;
};
// Transparent, so a string_view can be looked up without building a string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
struct Bindings {
    explicit Bindings(Host::EngineContext& /*engine*/) {}
    // Gives the pooled objects back; the handles counted in them are not unloaded here.
    ~Bindings() {
        for (auto& [owner, entry] : owners) CountPool::Release(entry.counts);
        for (auto& entry : weak) {
            CountPool::Release(entry.counts);
            Utility::Pool<WeakRef<void>>::Release(entry.ref);
        }
    }
    std::unordered_map<const Host::Object*, OwnerEntry> owners;
    std::vector<WeakEntry> weak;
    std::unordered_map<std::string, std::shared_ptr<void>, NameHash, std::equal_to<>> named;
    float timer = 0.0f;
};
Host::EngineLocal<Bindings> g_bindings;

// The live weak entry whose target is `owner`.
WeakEntry* FindWeak(Bindings& b, const void* owner) {
    // The address alone is not enough, as a new object may sit where a dead one was. The result
    // points into the vector and holds only until `weak` grows or shrinks.
    for (auto& entry : b.weak)
        if (entry.target == owner && entry.ref->IsAlive()) return &entry;
    return nullptr;
}

void ReleaseOwner(Bindings& b, const Host::Object* owner) {
    const auto it = b.owners.find(owner);
    if (it == b.owners.end()) return;
    // Read before the erase destroys the entry; the list itself comes from the pool and outlives
    // it.
    AssetBinding::Counts* counts = it->second.counts;
    b.owners.erase(it);
    AssetBinding::Release(*counts);
    CountPool::Release(counts);
}
}  // namespace

void ResourceMgr::BindAsset(Host::Object* owner, std::string_view assetName, bool byScript) {
    if (!owner) return;
    BindAsset(owner, AssetManager::FindAsset(assetName), byScript);
}

void ResourceMgr::BindAsset(Host::Object* owner, const std::shared_ptr<Asset>& handle, bool byScript) {
    if (!owner || !handle || !Host::IsAlive(owner)) return;
    // The component is tried first; the table then serves owners that are not game objects, and
    // the case without a world.
    if (byScript && BindAssetByScript(owner, handle)) return;
    Bindings* b = g_bindings.Get();
    if (!b) return;
    auto it = b->owners.find(owner);
    // An entry whose object is gone belongs to an earlier object at the same address.
    if (it != b->owners.end() && !it->second.ref) {
        ReleaseOwner(*b, owner);
        it = b->owners.end();
    }
    if (it == b->owners.end()) it = b->owners.emplace(owner, OwnerEntry{owner, CountPool::Get()}).first;
    AssetBinding::Add(*it->second.counts, handle);
}

bool ResourceMgr::BindAssetByScript(Host::Object* object, const std::shared_ptr<Asset>& handle) {
    auto* go = dynamic_cast<Host::GameObject*>(object);
    if (!go) return false;
    AssetBinding* holder = nullptr;
    Host::Transform* t = go->transform();
    // Looks at direct children only and takes the first holder found, so repeated binds share one
    // child.
    for (int i = 0; i < t->childCount() && !holder; ++i) holder = t->GetChild(i)->gameObject()->GetComponent<AssetBinding>();
    if (!holder) {
        Host::World* world = Host::World::Current();
        if (!world) return false;
        Host::GameObject* child = world->CreateGameObject("AssetBinding", go->scene());
        holder = child->AddComponent<AssetBinding>();
        child->transform()->SetParent(t, false);
    }
    holder->BindAsset(handle);
    return true;
}

void ResourceMgr::BindWeakRefAsset(const std::shared_ptr<void>& owner, const std::shared_ptr<Asset>& handle) {
    if (!owner || !handle) return;
    Bindings* b = g_bindings.Get();
    if (!b) return;
    WeakEntry* entry = FindWeak(*b, owner.get());
    if (!entry) {
        WeakRef<void>* ref = Utility::Pool<WeakRef<void>>::Get();
        ref->SetTarget(owner);
        entry = &b->weak.emplace_back(WeakEntry{ref, owner.get(), CountPool::Get()});
    }
    AssetBinding::Add(*entry->counts, handle);
}

std::shared_ptr<void> ResourceMgr::GetOwner(std::string_view name, bool createIfNotExist) {
    Bindings* b = g_bindings.Get();
    if (name.empty() || !b) return nullptr;
    if (const auto it = b->named.find(name); it != b->named.end()) return it->second;
    if (!createIfNotExist) return nullptr;
    // A plain object of its own: only its identity matters.
    auto owner = std::make_shared<std::string>(name);
    // The table's shared pointer keeps the owner alive, so the weak sweep passes over its entry
    // until DestroyOwner drops it.
    b->named.emplace(std::string(name), owner);
    return owner;
}

void ResourceMgr::DestroyOwner(std::string_view name) {
    Bindings* b = g_bindings.Peek();
    if (name.empty() || !b) return;
    const auto it = b->named.find(name);
    if (it == b->named.end()) return;
    // Done while the table still holds the owner, because the lookup needs it alive.
    UnloadAssets(it->second);
    b->named.erase(it);
}

void ResourceMgr::UnloadAssets(const Host::Object* owner) {
    if (Bindings* b = g_bindings.Peek(); b && owner) ReleaseOwner(*b, owner);
}

void ResourceMgr::UnloadAssets(const std::shared_ptr<void>& owner) {
    Bindings* b = g_bindings.Peek();
    if (!b) return;
    if (WeakEntry* entry = FindWeak(*b, owner.get())) UnloadWeakRefAssets(entry->ref);
}

void ResourceMgr::UnloadWeakRefAssets(WeakRef<void>* ref) {
    Bindings* b = g_bindings.Peek();
    if (!b || !ref) return;
    for (auto it = b->weak.begin(); it != b->weak.end(); ++it) {
        if (it->ref != ref) continue;
        // Copied, because the erase destroys the element the iterator points to.
        const WeakEntry entry = *it;
        b->weak.erase(it);
        AssetBinding::Release(*entry.counts);
        CountPool::Release(entry.counts);
        // Cleared before it goes back to the pool, so the next user does not start with this
        // owner.
        entry.ref->SetTarget(nullptr);
        Utility::Pool<WeakRef<void>>::Release(entry.ref);
        return;
    }
}

bool ResourceMgr::NeedUpdate() {
    Bindings* b = g_bindings.Peek();
    // With nothing bound, the timer stands still.
    if (!b || (b->owners.empty() && b->weak.empty())) return false;
    // The timer is compared before the frame time is added, so the call that reaches the interval
    // still answers false and the next one fires.
    if (b->timer < UpdateInterval) {
        b->timer += Host::Time::DeltaTime();
        return false;
    }
    b->timer = 0.0f;
    return true;
}

void ResourceMgr::Update() {
    if (NeedUpdate()) UpdateImmediate();
}

void ResourceMgr::UpdateImmediate() {
    TraverseAssets();
    TraverseWeakRefAssets();
}

void ResourceMgr::TraverseAssets() {
    ResourceManagement::ImageLoadSessionManager::CleanInvalidSessions();
    Bindings* b = g_bindings.Peek();
    if (!b) return;
    // Collected first, since ReleaseOwner erases from the map being walked.
    auto* gone = Utility::ListPool<const Host::Object*>::Get();
    for (const auto& [owner, entry] : b->owners)
        if (!entry.ref) gone->push_back(owner);
    for (const Host::Object* owner : *gone) ReleaseOwner(*b, owner);
    Utility::ListPool<const Host::Object*>::Release(gone);
}

void ResourceMgr::TraverseWeakRefAssets() {
    Bindings* b = g_bindings.Peek();
    if (!b) return;
    // Holds the weak refs rather than the entries, because each erase shifts the vector's elements
    // while the pooled refs stay put.
    auto* gone = Utility::ListPool<WeakRef<void>*>::Get();
    for (const auto& entry : b->weak)
        if (!entry.ref->IsAlive()) gone->push_back(entry.ref);
    for (WeakRef<void>* ref : *gone) UnloadWeakRefAssets(ref);
    Utility::ListPool<WeakRef<void>*>::Release(gone);
}


}  // namespace Qor
