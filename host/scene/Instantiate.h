// Host::Instantiate: a deep copy of a live object or of a template (the object, its children and
// every stored field), named after the original with "(Clone)", with references inside the
// copied hierarchy pointing at the copies. Every component of the copy has been created and
// enabled (Awake, OnEnable, in execution order) when it returns. Main thread.
#pragma once

#include <optional>

#include "host/base/Quaternion.h"
#include "host/base/Vector3.h"

namespace Host {

class GameObject;
class Template;
class Transform;

struct InstantiateOptions {
    // The copy's parent; none makes it a root of the active scene.
    Transform* parent = nullptr;
    // With a parent: keep the original's world placement (else its local one under the parent).
    bool worldPositionStays = false;
    // World placement of the copy, replacing the original's.
    std::optional<Vector3> position = std::nullopt;
    std::optional<Quaternion> rotation = std::nullopt;
};

// Null when the original is not alive or the template's description is broken (error line).
GameObject* Instantiate(GameObject* original, const InstantiateOptions& options = {});
GameObject* Instantiate(const Template& original, const InstantiateOptions& options = {});

}  // namespace Host
