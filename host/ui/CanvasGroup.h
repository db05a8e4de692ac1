// Host::CanvasGroup: opacity and pointer behaviour for a subtree of a canvas: alpha (nested groups
// multiply), interactable and blocksRaycasts (a group that is off turns them off below it unless a
// lower group ignores its parents). Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }

    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // What the enabled groups on `go` and its ancestors give it.
    static float AlphaOf(const GameObject* go);
    static bool InteractableAt(const GameObject* go);
    static bool BlocksRaycastsAt(const GameObject* go);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Host
