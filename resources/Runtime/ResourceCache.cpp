/*
 * Parks released objects in a pool by path, with game objects moved below a root object of the
 * cache's own. Both Unload overloads refuse dead objects, wrap live ones in one of two holder
 * types and go through Park. Clear unwraps them again with EngineObject to destroy them.
 */
#include "resources/Runtime/ResourceCache.h"

#include "host/object/Transform.h"
#include "host/object/World.h"

namespace Qor {

ResourceCache::ResourceCache(int capacity, std::string_view cacheName) : m_Pool(capacity) {
    Host::World* world = Host::World::Current();
    // Without a world there is no root; Park then leaves game objects under their current parent.
    if (!world) return;
    Host::GameObject* root = world->CreateGameObject(cacheName.empty() ? "ResourceCache" : std::string(cacheName));
    root->transform()->SetPosition(Host::Vector3(OffsetPos, OffsetPos, OffsetPos));
    world->DontDestroyOnLoad(root);
    m_Root = root;
}

ResourceCache::~ResourceCache() {
    m_Lifetime.End();
}

// any_cast matches the exact stored type, so whatever is parked must be one of these two; anything
// else gives null and Clear would not destroy it.
Host::Object* ResourceCache::EngineObject(const Host::Any& parked) {
    if (const auto* ref = std::any_cast<Host::Ref<Host::GameObject>>(&parked)) return ref->Get();
    if (const auto* object = std::any_cast<std::shared_ptr<Host::Object>>(&parked)) return object->get();
    return nullptr;
}

bool ResourceCache::Park(const std::string& path, Host::Any object, Host::Object* engineObject) {
    // A refusal by the pool comes before any change to the object, so it is neither moved nor
    // passed to OnReleaseObject.
    if (!m_Pool.Add(path, std::move(object))) return false;
    if (auto* go = dynamic_cast<Host::GameObject*>(engineObject); go && m_Root)
        go->transform()->SetParent(m_Root->transform(), false);
    OnReleaseObject(engineObject);
    return true;
}

bool ResourceCache::Unload(const std::string& path, Host::GameObject* object) {
    if (!Host::IsAlive(object)) return false;
    return Park(path, Host::Ref<Host::GameObject>(object), object);
}

bool ResourceCache::Unload(const std::string& path, std::shared_ptr<Host::Object> object) {
    if (!Host::IsAlive(object.get())) return false;
    // Taken before the move, which leaves the shared pointer empty.
    Host::Object* engineObject = object.get();
    return Park(path, std::move(object), engineObject);
}

void ResourceCache::Clear() {
    Host::World* world = Host::World::Current();
    m_Pool.Clear([world](Host::Any& parked) {
        if (Host::Object* object = EngineObject(parked); world && Host::IsAlive(object)) world->Destroy(object);
    });
}

void ResourceCache::Destroy() {
    // The pool is emptied first, so no entry is left referring to a child that goes with the root.
    Clear();
    Host::World* world = Host::World::Current();
    if (world && m_Root) world->Destroy(m_Root.Get());
    m_Root = nullptr;
}

}  // namespace Qor
