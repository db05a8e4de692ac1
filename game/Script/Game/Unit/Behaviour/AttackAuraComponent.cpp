#include "game/Script/Game/Unit/Behaviour/AttackAuraComponent.h"

#include "game/HotFix/Runtime/PatchHook.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration AttackAuraComponent::reflection_ =
    Host::RegisterType<AttackAuraComponent>("AttackAuraComponent")
        .Base<Host::Behaviour>()
        .Field("ring", &AttackAuraComponent::ring);

void AttackAuraComponent::ShowAura() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AttackAuraComponent_ShowAura);
    Host::GameObject* r = ring.Get();
    if (!r || shown) return;
    shown = true;
    r->SetActive(true);
}

void AttackAuraComponent::HideAura() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AttackAuraComponent_HideAura);
    Host::GameObject* r = ring.Get();
    if (!r || !shown) return;
    shown = false;
    r->SetActive(false);
}
