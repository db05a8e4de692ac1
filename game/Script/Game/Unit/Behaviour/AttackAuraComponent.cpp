#include "game/Script/Game/Unit/Behaviour/AttackAuraComponent.h"

#include <cmath>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration AttackAuraComponent::reflection_ =
    Host::RegisterType<AttackAuraComponent>("AttackAuraComponent")
        .Base<Host::Behaviour>()
        .Field("ring", &AttackAuraComponent::ring)
        .Field("lineCircleRotateSpeed", &AttackAuraComponent::lineCircleRotateSpeed);

void AttackAuraComponent::Init() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AttackAuraComponent_Init);
    if (Host::GameObject* r = ring.Get()) {
        r->SetActive(false);
        shown = false;
    }
    hitPulses = 0;
    fittedDistance = -1;
    UpdateRotation();
}

void AttackAuraComponent::UpdateRotation() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AttackAuraComponent_UpdateRotation);
    Host::GameObject* r = ring.Get();
    if (!r) return;
    MapManager* map = MapManager::I();
    if (PlayerBehaviour* hero = map ? map->player.Get() : nullptr) {
        const float d = hero->AttackDistance();
        if (std::fabs(d - fittedDistance) > 1e-6f * std::fmax(std::fabs(d), std::fabs(fittedDistance))) {
            Host::Transform* fit = r->transform()->parent() ? r->transform()->parent() : transform();
            fit->SetLocalScale({2 * d, fit->localScale().y, 2 * d});
            fittedDistance = d;
        }
    }
    if (r->activeSelf())
        r->transform()->SetRotation(
            Host::Quaternion::AngleAxis(lineCircleRotateSpeed * Host::Time::FixedDeltaTime(), Host::Vector3::up()) *
            r->transform()->rotation());
}

void AttackAuraComponent::TriggerHitScale() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AttackAuraComponent_TriggerHitScale);
    Host::GameObject* r = ring.Get();
    if (r && shown) ++hitPulses;
}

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
