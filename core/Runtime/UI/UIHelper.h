// Qor::UI::UIHelper: child lookup by path for UI code, and the typed component on such a child.
// Main thread.
#pragma once

#include <string_view>

#include "host/object/GameObject.h"

namespace Qor::UI {

class UIHelper {
public:
    // The descendant of `root` at `path` (parts may be skipped when `fuzzy`), or null.
    static Host::GameObject* GetChildByPath(Host::GameObject* root, std::string_view path, bool fuzzy);

    // The component T on `gameObject`, or with a path on its descendant there; null when missing.
    template <typename T>
    static T* GetComponent(Host::GameObject* gameObject, std::string_view path = {}) {
        if (!gameObject) return nullptr;
        if (!path.empty()) gameObject = GetChildByPath(gameObject, path, true);
        return gameObject ? gameObject->GetComponent<T>() : nullptr;
    }
};

}  // namespace Qor::UI
