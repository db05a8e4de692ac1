#include "game/Script/TestScripts/RagdollEnabler.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/TestScripts/TestScriptsPatchNumbers.h"
#include "host/object/GameObject.h"

const Host::TypeRegistration RagdollEnabler::reflection_ = Host::RegisterType<RagdollEnabler>("RagdollEnabler")
                                                               .Base<Host::Behaviour>()
                                                               .Field("RagdollRoot", &RagdollEnabler::RagdollRoot)
                                                               .Field("StartRagdoll", &RagdollEnabler::StartRagdoll);

namespace {
template <typename T>
std::vector<Host::Ref<T>> Under(Host::Transform* root) {
    std::vector<Host::Ref<T>> out;
    if (!Host::IsAlive(root)) return out;
    for (T* c : root->GetComponentsInChildren<T>()) out.emplace_back(c);
    return out;
}
}  // namespace

void RagdollEnabler::Awake() {
    animator_ = gameObject()->GetComponent<Host::Animator>();
    rigidbodies_ = Under<Host::Rigidbody>(RagdollRoot.Get());
    joints_ = Under<Host::CharacterJoint>(RagdollRoot.Get());
    colliders_ = Under<Host::Collider>(RagdollRoot.Get());
    if (StartRagdoll)
        EnableRagdoll();
    else
        EnableAnimator();
}

void RagdollEnabler::EnableRagdoll() {
    BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::RagdollEnabler_EnableRagdoll);
    Switch(true);
}

void RagdollEnabler::EnableAnimator() {
    BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::RagdollEnabler_EnableAnimator);
    Switch(false);
}

void RagdollEnabler::Switch(bool ragdoll) {
    if (Host::IsAlive(animator_)) animator_->SetEnabled(!ragdoll);
    for (const auto& joint : joints_)
        if (Host::IsAlive(joint)) joint->SetEnableCollision(ragdoll);
    for (const auto& collider : colliders_)
        if (Host::IsAlive(collider)) collider->SetEnabled(ragdoll);
    for (const auto& body : rigidbodies_) {
        if (!Host::IsAlive(body)) continue;
        // The ragdoll falls from rest.
        if (ragdoll) body->SetVelocity({0, 0, 0});
        body->SetDetectCollisions(ragdoll);
        body->SetUseGravity(ragdoll);
    }
}
