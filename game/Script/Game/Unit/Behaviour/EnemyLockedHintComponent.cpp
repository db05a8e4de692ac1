/*
 * Shows, hides and animates a marker object over an enemy. Init collects the marker's renderers
 * and hides it, and must run before the first show for tinting to have any effect. ShowLockedHint
 * switches the marker and starts or stops the Appear routine, which drives scale and colour frame
 * by frame. UpdateRotation adds one frame's spin per call and does nothing while the marker is
 * hidden.
 */
#include "game/Script/Game/Unit/Behaviour/EnemyLockedHintComponent.h"

#include <algorithm>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"
#include "host/render/Material.h"

namespace PatchNo = Brask::HotFix::PatchNo;

// Only the marker and its tuning values are registered; the renderer list, active flag and routine
// handle are run-time state.
const Host::TypeRegistration EnemyLockedHintComponent::reflection_ =
    Host::RegisterType<EnemyLockedHintComponent>("EnemyLockedHintComponent")
        .Base<Host::Behaviour>()
        .Field("lockedHint", &EnemyLockedHintComponent::lockedHint)
        .Field("lockedHintRotateSpeed", &EnemyLockedHintComponent::lockedHintRotateSpeed)
        .Field("lockedHintStartScale", &EnemyLockedHintComponent::lockedHintStartScale)
        .Field("lockedHintShrinkTime", &EnemyLockedHintComponent::lockedHintShrinkTime)
        .Field("lockedHintMinScale", &EnemyLockedHintComponent::lockedHintMinScale)
        .Field("lockedHintExpandTime", &EnemyLockedHintComponent::lockedHintExpandTime)
        .Field("lockedHintStartColor", &EnemyLockedHintComponent::lockedHintStartColor)
        .Field("lockedHintTargetColor", &EnemyLockedHintComponent::lockedHintTargetColor);

namespace {
constexpr const char* kColor = "_Color";

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

void EnemyLockedHintComponent::Init() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyLockedHintComponent_Init);
    // Cleared first so that a repeated Init does not list renderers twice.
    lockedHintRenderers.clear();
    Host::GameObject* marker = lockedHint.Get();
    if (!marker) return;
    for (Host::Renderer* r : marker->GetComponentsInChildren<Host::Renderer>(true)) lockedHintRenderers.emplace_back(r);
    marker->SetActive(false);
    lockedHintActive = false;
}

void EnemyLockedHintComponent::ShowLockedHint(bool show) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyLockedHintComponent_ShowLockedHint, show);
    Host::GameObject* marker = lockedHint.Get();
    if (!marker) return;
    if (show) {
        // A repeated show leaves the running animation alone instead of restarting it.
        if (marker->activeSelf()) return;
        marker->SetActive(true);
        lockedHintActive = true;
        // Two Appear routines at once would both write scale and colour.
        if (lockedHintAnimCoroutine) StopCoroutine(lockedHintAnimCoroutine);
        lockedHintAnimCoroutine = StartCoroutine(Appear());
        return;
    }
    if (!marker->activeSelf()) return;
    marker->SetActive(false);
    lockedHintActive = false;
    if (lockedHintAnimCoroutine) StopCoroutine(lockedHintAnimCoroutine);
    lockedHintAnimCoroutine = {};
}

void EnemyLockedHintComponent::UpdateRotation() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyLockedHintComponent_UpdateRotation);
    Host::GameObject* marker = lockedHint.Get();
    if (!marker || !marker->activeSelf()) return;
    // Scaling by the frame time keeps the spin independent of the frame rate; the world axis keeps
    // it upright on a tilted parent.
    marker->transform()->Rotate(Host::Vector3::up() * (lockedHintRotateSpeed * Host::Time::DeltaTime()),
                                Host::Space::World);
}

void EnemyLockedHintComponent::SetScale(float uniform) {
    if (Host::GameObject* marker = lockedHint.Get()) marker->transform()->SetLocalScale({uniform, uniform, uniform});
}

void EnemyLockedHintComponent::Tint(Host::Color color) {
    for (const Host::Ref<Host::Renderer>& ref : lockedHintRenderers) {
        Host::Renderer* r = ref.Get();
        if (!r || !r->sharedMaterial() || !r->sharedMaterial()->HasProperty(kColor)) continue;
        r->material()->SetColor(kColor, color);
    }
}

Host::Routine EnemyLockedHintComponent::Appear() {
    if (!lockedHint) co_return;
    SetScale(lockedHintStartScale);
    Tint(lockedHintStartColor);
    const float total = lockedHintShrinkTime + lockedHintExpandTime;
    auto colourAt = [&](float elapsed) {
        // One colour blend spans both phases: with 0.2 s shrink and 0.1 s expand, it is two thirds
        // done when the shrink ends. A zero total gives the target colour at once.
        const float k = total > 0 ? Clamp01(elapsed / total) : 1.0f;
        return lockedHintStartColor + (lockedHintTargetColor - lockedHintStartColor) * k;
    };
    float t = 0;
    while (t < lockedHintShrinkTime) {
        t += Host::Time::DeltaTime();
        // From scale 2 to 0.5 over 0.2 s, t = 0.1 gives 1.25. A zero shrink time skips the loop,
        // so it is never a divisor.
        SetScale(lockedHintStartScale +
                 (lockedHintMinScale - lockedHintStartScale) * Clamp01(t / lockedHintShrinkTime));
        Tint(colourAt(t));
        co_yield nullptr;
    }
    SetScale(lockedHintMinScale);
    float t2 = 0;
    while (t2 < lockedHintExpandTime) {
        t2 += Host::Time::DeltaTime();
        SetScale(lockedHintMinScale + (1 - lockedHintMinScale) * Clamp01(t2 / lockedHintExpandTime));
        Tint(colourAt(t + t2));
        co_yield nullptr;
    }
    // With a zero expand time the loop never runs, and this alone brings the marker from minimum
    // to full size.
    SetScale(1);
    Tint(lockedHintTargetColor);
}
