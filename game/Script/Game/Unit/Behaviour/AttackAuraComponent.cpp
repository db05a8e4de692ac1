#include "game/Script/Game/Unit/Behaviour/AttackAuraComponent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"
#include "host/routine/Waits.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration AttackAuraComponent::reflection_ =
    Host::RegisterType<AttackAuraComponent>("AttackAuraComponent")
        .Base<Host::Behaviour>()
        .Field("lineCircleObj", &AttackAuraComponent::lineCircleObj)
        .Field("lineCircleRotateSpeed", &AttackAuraComponent::lineCircleRotateSpeed)
        .Field("lineCircleScaleAnimTime", &AttackAuraComponent::lineCircleScaleAnimTime)
        .Field("hitScaleRatio", &AttackAuraComponent::hitScaleRatio)
        .Field("hitScaleAnimTime", &AttackAuraComponent::hitScaleAnimTime);

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

void AttackAuraComponent::Init() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AttackAuraComponent_Init);
    if (Host::GameObject* ring = lineCircleObj.Get()) {
        lineCircleTargetScale = ring->transform()->localScale();
        ring->SetActive(false);
        lineCircleActive = false;
    }
    isHitScaling = false;
    SyncScaleWithPlayerAttackDistance();
}

void AttackAuraComponent::ShowAura() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AttackAuraComponent_ShowAura);
    Host::GameObject* ring = lineCircleObj.Get();
    if (!ring || lineCircleActive) return;
    lineCircleActive = true;
    ring->SetActive(true);
    if (lineCircleScaleCoroutine) StopCoroutine(lineCircleScaleCoroutine);
    lineCircleScaleCoroutine =
        StartCoroutine(ScaleRing(Host::Vector3::zero(), lineCircleTargetScale, lineCircleScaleAnimTime, true));
}

void AttackAuraComponent::HideAura() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AttackAuraComponent_HideAura);
    Host::GameObject* ring = lineCircleObj.Get();
    if (!ring || !lineCircleActive) return;
    lineCircleActive = false;
    if (lineCircleScaleCoroutine) StopCoroutine(lineCircleScaleCoroutine);
    lineCircleScaleCoroutine = StartCoroutine(
        ScaleRing(ring->transform()->localScale(), Host::Vector3::zero(), lineCircleScaleAnimTime, false));
}

Host::Routine AttackAuraComponent::ScaleRing(Host::Vector3 from, Host::Vector3 to, float time, bool keepShown) {
    if (!lineCircleObj) co_return;
    float t = 0;
    while (t < time) {
        t += Host::Time::DeltaTime();
        if (Host::GameObject* ring = lineCircleObj.Get())
            ring->transform()->SetLocalScale(from + (to - from) * Clamp01(t / time));
        co_yield nullptr;
    }
    Host::GameObject* ring = lineCircleObj.Get();
    if (!ring) co_return;
    ring->transform()->SetLocalScale(to);
    if (!keepShown) ring->SetActive(false);
}

void AttackAuraComponent::UpdateRotation() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AttackAuraComponent_UpdateRotation);
    SyncScaleWithPlayerAttackDistance();
    Host::GameObject* ring = lineCircleObj.Get();
    if (ring && ring->activeSelf())
        ring->transform()->Rotate(Host::Vector3::up() * (lineCircleRotateSpeed * Host::Time::DeltaTime()),
                                  Host::Space::World);
}

void AttackAuraComponent::TriggerHitScale() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AttackAuraComponent_TriggerHitScale);
    Host::GameObject* ring = lineCircleObj.Get();
    if (!ring || !ring->activeSelf()) return;
    if (hitScaleCoroutine) StopCoroutine(hitScaleCoroutine);
    isHitScaling = false;
    hitScaleCoroutine = StartCoroutine(HitPulse());
}

Host::Routine AttackAuraComponent::HitPulse() {
    if (!lineCircleObj) co_return;
    isHitScaling = true;
    const Host::Vector3 rest = lineCircleObj->transform()->localScale();
    const Host::Vector3 low = rest * hitScaleRatio;
    const float half = hitScaleAnimTime * 0.5f;
    auto set = [this](Host::Vector3 scale) {
        if (Host::GameObject* ring = lineCircleObj.Get()) ring->transform()->SetLocalScale(scale);
    };
    for (float t = 0; t < half;) {
        t += Host::Time::DeltaTime();
        set(rest + (low - rest) * Clamp01(t / half));
        co_yield nullptr;
    }
    for (float t = 0; t < half;) {
        t += Host::Time::DeltaTime();
        set(low + (rest - low) * Clamp01(t / half));
        co_yield nullptr;
    }
    set(rest);
    hitScaleCoroutine = {};
    isHitScaling = false;
}

void AttackAuraComponent::SyncScaleWithPlayerAttackDistance() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AttackAuraComponent_SyncScaleWithPlayerAttackDistance);
    MapManager* map = MapManager::I();
    const PlayerBehaviour* hero = map ? map->player.Get() : nullptr;
    Host::GameObject* ring = lineCircleObj.Get();
    if (!hero || !ring) return;
    const float d = hero->AttackDistance();
    const float tolerance = std::max(1e-6f * std::max(std::fabs(d), std::fabs(_lastAttackDistance)),
                                     8 * std::numeric_limits<float>::denorm_min());
    if (std::fabs(d - _lastAttackDistance) < tolerance) return;
    Host::Transform* sized = ring->transform()->parent() ? ring->transform()->parent() : transform();
    sized->SetLocalScale({2 * d, sized->localScale().y, 2 * d});
    _lastAttackDistance = d;
}
