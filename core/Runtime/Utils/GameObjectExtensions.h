// Qor::GameObjectExtensions: child lookup by path and by name, child traversal, transfer and
// destruction, safe activation and components by type on scene objects. Main thread.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"

namespace Host {
class RectTransform;
}

namespace Qor::GameObjectExtensions {

Host::RectTransform* RectTransform(Host::GameObject* obj);

template <typename T>
T* AddOrGetComponent(Host::GameObject* obj) {
    return obj->GetOrAddComponent<T>();
}

// The scene object at `path` below `obj` (each name a direct child), or null.
Host::GameObject* FindByFullPath(Host::GameObject* obj, std::string_view path);

// An empty path means `obj` itself.
template <typename T>
T* FindComponent(Host::GameObject* obj, std::string_view path) {
    Host::GameObject* target = path.empty() ? obj : FindByFullPath(obj, path);
    if (!target) {
        D::Error(std::string("Child not found: ").append(path));
        return nullptr;
    }
    return target->GetComponent<T>();
}

// The components on `obj` and its active descendants; `includeInactive` is accepted for callers
// and changes nothing.
template <typename T>
void TraverseComponentsInChildren(Host::GameObject* obj, const std::function<void(T*)>& handler,
                                  bool includeInactive = false) {
    (void)includeInactive;
    // The components come as a copy, so the handler may add or remove components as it goes.
    for (T* c : obj->GetComponentsInChildren<T>(false)) handler(c);
}

// Deferred, last child first.
void DestroyAllChildren(Host::GameObject* obj);
// Moves every direct child under `target`, keeping local position, rotation and scale.
void TransferChildren(Host::GameObject* obj, Host::GameObject* target);
void GetChildren(Host::GameObject* obj, std::vector<Host::GameObject*>& children);
Host::GameObject* FirstChild(Host::GameObject* obj);
Host::GameObject* TrySetActive(Host::GameObject* obj, bool active);
void SetActive(Host::GameObject* obj, std::string_view path, bool active);
void TraverseChildren(Host::GameObject* obj, const std::function<void(Host::GameObject*)>& func);
// Like FindByFullPath, but each part may be found at any depth below the previous one.
Host::GameObject* Find(Host::GameObject* obj, std::string_view path);
Host::Transform* Find(Host::Transform* root, std::string_view path);
// A direct child first, then depth first in child order.
Host::Transform* FindRecursively(Host::Transform* root, std::string_view name);
// The node reached from `root` by `step` over each '/'-separated part in turn (empty parts kept),
// or null at the first part not found.
Host::Transform* WalkPath(Host::Transform* root, std::string_view path,
                          const std::function<Host::Transform*(Host::Transform*, std::string_view)>& step);

}  // namespace Qor::GameObjectExtensions
