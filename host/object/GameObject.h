// Host::GameObject: a scene object with a name, tag, layer, active flag, a Transform and
// components. Created and destroyed through the World. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/object/Component.h"
#include "host/object/ComponentCast.h"
#include "host/object/Object.h"
#include "host/object/Transform.h"

namespace Host {

class Scene;
class World;

class GameObject : public Object {
public:
    // A new active object at the root of the active scene of the running host.
    static GameObject* Create(std::string name = "New Game Object");
    // The first active object with this name; a path "/a/b" starts at a root, "a/b" anywhere.
    static GameObject* Find(std::string_view nameOrPath);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    World& world() const { return world_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    bool isStatic() const { return isStatic_; }
    void SetStatic(bool v) { isStatic_ = v; }

    // Adds a component. On an active object its Awake and OnEnable run before this returns.
    // Adding a transform type (a RectTransform) replaces the object's transform instead; see
    // World::ReplaceTransform.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponentWith([&]() -> std::unique_ptr<Component> {
            return std::make_unique<T>(std::forward<Args>(args)...);
        }, ExecutionOrderOf<T>()));
    }
    // Adds the component a factory makes (for components created by type name). The factory
    // runs with this object as the owner, so the new component's constructor sees it.
    Component* AddComponentWith(const std::function<std::unique_ptr<Component>()>& factory,
                                std::optional<int> executionOrder = std::nullopt);

    template <typename T>
    T* GetOrAddComponent() {
        if (T* c = GetComponent<T>()) return c;
        return AddComponent<T>();
    }

    // The first component that is a T (derived types and interfaces match).
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = Detail::ComponentAs<T>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // The same appended to `out`: code that asks often keeps its list.
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = Detail::ComponentAs<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    }
    // This object first, then its descendants depth first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject* g) {
            found = g->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // The same appended to `out`.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        VisitSubtree(includeInactive, [&](const GameObject* g) {
            g->GetComponents(out);
            return true;
        });
    }
    // This object first, then its ancestors.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = transform_; t; t = t->parent()) {
            const GameObject* g = t->gameObject();
            if (!includeInactive && !g->activeInHierarchy()) continue;
            if (T* c = g->GetComponent<T>()) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    GameObject(World& world, std::string name, Scene* scene);

    template <typename T>
    static std::optional<int> ExecutionOrderOf() {
        if constexpr (requires { T::ExecutionOrder; })
            return static_cast<int>(T::ExecutionOrder);
        else
            return std::nullopt;
    }

    // Calls `fn` on this object and its descendants (pre-order) until it returns false.
    bool VisitSubtree(bool includeInactive, const std::function<bool(const GameObject*)>& fn) const;

    World& world_;
    Scene* scene_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool isStatic_ = false;
    bool destroying_ = false;
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace Host
