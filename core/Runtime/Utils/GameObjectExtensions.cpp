/*
 * Helpers that search and change the hierarchy below a scene object. Find tries the exact path
 * first and then falls back to WalkPath, which resolves one path segment at a time through
 * FindRecursively. Operations that change the child list while walking it go backwards or over a
 * copy. Functions without a liveness check need a live object from the caller.
 */
#include "core/Runtime/Utils/GameObjectExtensions.h"

#include "common/Runtime/Utils/ListPool.h"
#include "host/object/World.h"
#include "host/ui/RectTransform.h"

namespace Qor::GameObjectExtensions {

using Host::GameObject;
using Host::Transform;

// Null when the object has a plain transform.
Host::RectTransform* RectTransform(GameObject* obj) { return dynamic_cast<Host::RectTransform*>(obj->transform()); }

GameObject* FindByFullPath(GameObject* obj, std::string_view path) {
    Transform* t = obj->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Goes from the last child down, so a removal cannot shift those still to be visited.
void DestroyAllChildren(GameObject* obj) {
    if (!Host::IsAlive(obj)) return;
    Transform* t = obj->transform();
    for (int i = t->childCount() - 1; i >= 0; --i) obj->world().Destroy(t->GetChild(i)->gameObject());
}

void TransferChildren(GameObject* obj, GameObject* target) {
    if (!Host::IsAlive(target)) {
        D::Error("Null target game object");
        return;
    }
    // SetParent changes the child list being walked, so the children are gathered first in a
    // pooled list, which must go back to the pool afterwards.
    auto* list = Utility::ListPool<GameObject*>::Get();
    GetChildren(obj, *list);
    // False keeps each child's local placement, so the children move along to the target's frame.
    for (GameObject* child : *list) child->transform()->SetParent(target->transform(), false);
    Utility::ListPool<GameObject*>::Release(list);
}

// Appends and does not clear, so earlier entries stay.
void GetChildren(GameObject* obj, std::vector<GameObject*>& children) {
    if (!Host::IsAlive(obj)) {
        D::Error("Null gameObject");
        return;
    }
    for (Transform* child : obj->transform()->children()) children.push_back(child->gameObject());
}

GameObject* FirstChild(GameObject* obj) {
    Transform* t = obj->transform();
    return t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
}

// Skips a call that would change nothing, and hands back obj, even null, for chaining.
GameObject* TrySetActive(GameObject* obj, bool active) {
    if (Host::IsAlive(obj) && obj->activeSelf() != active) obj->SetActive(active);
    return obj;
}

// Uses the exact path without the recursive fallback; a path not found changes nothing.
void SetActive(GameObject* obj, std::string_view path, bool active) { TrySetActive(FindByFullPath(obj, path), active); }

void TraverseChildren(GameObject* obj, const std::function<void(GameObject*)>& func) {
    if (!Host::IsAlive(obj)) {
        D::Error("Null game object instance");
        return;
    }
    if (!func) return;
    // The callback may reparent or destroy children; walk a copy of the list.
    const std::vector<Transform*> children = obj->transform()->children();
    for (Transform* child : children) func(child->gameObject());
}

GameObject* Find(GameObject* obj, std::string_view path) {
    Transform* t = Find(obj->transform(), path);
    return t ? t->gameObject() : nullptr;
}

Transform* Find(Transform* root, std::string_view path) {
    if (!Host::IsAlive(root)) {
        D::Error("Null root node");
        return nullptr;
    }
    if (Transform* direct = root->Find(path)) return direct;
    return WalkPath(root, path, FindRecursively);
}

// For "a/b" the step gets "a", then "b" from the node just found. The first match for a segment is
// final, with no return to try another. An empty path calls the step once with an empty name.
Transform* WalkPath(Transform* root, std::string_view path,
                    const std::function<Transform*(Transform*, std::string_view)>& step) {
    Transform* node = root;
    std::size_t from = 0;
    while (node) {
        const std::size_t slash = path.find('/', from);
        node = step(node, path.substr(from, slash == std::string_view::npos ? slash : slash - from));
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    return node;
}

// Direct children are compared before any deeper level, so a near match beats one inside an
// earlier sibling. Below that, branches are searched in child order, and root itself is not
// compared.
Transform* FindRecursively(Transform* root, std::string_view name) {
    for (Transform* child : root->children())
        if (child->name() == name) return child;
    for (Transform* child : root->children())
        if (Transform* hit = FindRecursively(child, name)) return hit;
    return nullptr;
}

}  // namespace Qor::GameObjectExtensions
