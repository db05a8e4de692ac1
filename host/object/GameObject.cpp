/*
 * Builds scene objects, adds components to them and walks their hierarchy. A per-thread owner
 * pointer, set by a scope around each construction, tells a new component whose it is; the
 * finished component is then handed to the World to attach. Activity is worked out from the parent
 * chain on request, not stored.
 */
#include "host/object/GameObject.h"

#include <stdexcept>

#include "host/base/ScratchLists.h"
#include "host/object/ConstructionContext.h"
#include "host/object/World.h"

namespace Host {

namespace Detail {
namespace {
thread_local GameObject* t_owner = nullptr;
}
GameObject* ConstructingOwner() { return t_owner; }
// Scopes nest: if a constructor running for A adds a component to B, the owner goes A, B, then
// back to A.
ConstructionScope::ConstructionScope(GameObject* owner) : previous_(t_owner) { t_owner = owner; }
ConstructionScope::~ConstructionScope() { t_owner = previous_; }
}  // namespace Detail

GameObject::GameObject(World& world, std::string name, Scene* scene) : world_(world), scene_(scene) {
    SetName(std::move(name));
    // Must be open before the Transform is made, since that is a component too and its constructor
    // throws without an owner.
    Detail::ConstructionScope scope(this);
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go first (last added first), the transform last.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name) {
    World* w = World::Current();
    if (!w) throw std::logic_error("no host is running");
    return w->CreateGameObject(std::move(name));
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    World* w = World::Current();
    return w ? w->Find(nameOrPath) : nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) { world_.SetActive(this, value); }

Component* GameObject::AddComponentWith(const std::function<std::unique_ptr<Component>()>& factory,
                                        std::optional<int> executionOrder) {
    std::unique_ptr<Component> c;
    {
        // Closes before Attach, so callbacks run while attaching don't see this object as the
        // constructing owner.
        Detail::ConstructionScope scope(this);
        c = factory();
    }
    if (!c) return nullptr;
    if (auto* t = dynamic_cast<Transform*>(c.get())) {
        // Ownership moves to the Transform pointer in the next line; without the release two
        // owners would delete the same object.
        c.release();
        return world_.ReplaceTransform(this, std::unique_ptr<Transform>(t));
    }
    return world_.Attach(this, std::move(c), executionOrder);
}

bool GameObject::VisitSubtree(bool includeInactive, const std::function<bool(const GameObject*)>& fn) const {
    // The ancestors are checked just once here; further down, each child's own flag is enough.
    // True means that `fn` did not stop the visit.
    if (!includeInactive && !activeInHierarchy()) return true;
    // A reused stack per nesting level (`fn` may visit again), so that a warm visit allocates nothing.
    thread_local ScratchLists<const GameObject*> stackLists;
    ScratchLists<const GameObject*>::Lease stack(stackLists);
    stack->push_back(this);
    while (!stack->empty()) {
        const GameObject* g = stack->back();
        stack->pop_back();
        if (!fn(g)) return false;
        const auto& kids = g->transform_->children();
        // Pushed in reverse because the stack pops the last one first: with children A and B, A
        // and its whole subtree come before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            const GameObject* c = (*it)->gameObject();
            // Leaving out an inactive child leaves out everything below it.
            if (includeInactive || c->activeSelf_) stack->push_back(c);
        }
    }
    return true;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (Transform* t : roots_) out.push_back(t->gameObject());
    return out;
}

}  // namespace Host
