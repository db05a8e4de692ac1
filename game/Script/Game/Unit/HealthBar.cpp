/*
 * Polls the unit's health every frame and turns each change into a slider update plus two
 * restartable coroutines, one sliding the chase fill and one fading the bar out. ChangeHp is the
 * gate: it compares the health with lastHealth and starts the rest only on a difference, so
 * calling it from outside and from Update in one frame is harmless. LateUpdate separately corrects
 * rotation and scale. Start must have run first, as it finds the unit and saves the starting
 * scale.
 */
#include "game/Script/Game/Unit/HealthBar.h"

#include <algorithm>
#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"
#include "host/routine/Waits.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration HealthBar::reflection_ = Host::RegisterType<HealthBar>("HealthBar")
                                                          .Base<Host::Behaviour>()
                                                          .Field("root", &HealthBar::root)
                                                          .Field("healthSlider", &HealthBar::healthSlider)
                                                          .Field("chaseFillRect", &HealthBar::chaseFillRect)
                                                          .Field("chaseDelay", &HealthBar::chaseDelay)
                                                          .Field("chaseSpeed", &HealthBar::chaseSpeed)
                                                          .Field("fadeDelay", &HealthBar::fadeDelay)
                                                          .Field("fadeDuration", &HealthBar::fadeDuration)
                                                          .Field("fadeTargetAlpha", &HealthBar::fadeTargetAlpha)
                                                          .Field("fadeOriginAlpha", &HealthBar::fadeOriginAlpha);

void HealthBar::Start() {
    setUp = true;
    unit = GetComponentInParent<Unit>(true);
    if (!unit) {
        Qor::D::Error("Parent 'Unit' component not found!");
        gameObject()->SetActive(false);
        return;
    }
    Host::Slider* slider = healthSlider.Get();
    if (!slider) {
        Qor::D::Error("'healthSlider' is not assigned!");
        gameObject()->SetActive(false);
        return;
    }
    if (!chaseFillRect) Qor::D::Warning("'chaseFillRect' is not assigned! Chase effect will be disabled.");
    if (const Attribute* a = unit->attribute.Get()) {
        slider->SetMaxValue(a->HealthMax());
        slider->SetValue(a->Health());
        // Recording the starting health keeps the first Update from taking it for a change, so no
        // fade begins until the health really moves. Without an attribute it stays empty, and the
        // first health found later is shown whatever its value.
        lastHealth = a->Health();
    }
    if (chaseFillRect) UpdateChaseFill(slider->normalizedValue());
    if (Host::GameObject* r = root.Get()) {
        canvasGroup = r->GetOrAddComponent<Host::CanvasGroup>();
        canvasGroup->SetAlpha(fadeOriginAlpha);
        // Taken once, before InitialRotation first overwrites the local scale; from then on it
        // serves as the wanted world scale.
        selfScaleOrigin = r->transform()->localScale();
    }
}

void HealthBar::Update() {
    ChangeHp();
}

void HealthBar::LateUpdate() {
    Host::Slider* slider = healthSlider.Get();
    if (slider && slider->gameObject()->activeInHierarchy()) InitialRotation();
}

void HealthBar::ChangeHp() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HealthBar_ChangeHp);
    if (!setUp) return;
    Unit* u = unit.Get();
    const Attribute* a = u ? u->attribute.Get() : nullptr;
    // Only the health is compared; the maximum is refreshed along with the next health change.
    if (!a || (lastHealth && *lastHealth == a->Health())) return;
    // A finished fade leaves the root inactive, so it is switched on again before the new values
    // are written.
    if (Host::GameObject* r = root.Get(); r && !r->activeSelf()) r->SetActive(true);
    if (Host::Slider* slider = healthSlider.Get()) {
        if (!slider->gameObject()->activeSelf()) slider->gameObject()->SetActive(true);
        slider->SetMaxValue(a->HealthMax());
        slider->SetValue(a->Health());
    }
    if (chaseFillRect) TriggerChase();
    lastHealth = a->Health();
    TriggerFade();
}

void HealthBar::UpdateChaseFill(float fraction) {
    Host::RectTransform* fill = chaseFillRect.Get();
    if (!fill) return;
    fill->SetAnchorMax({fraction, fill->anchorMax().y});
}

// ---- the chase fill ----

void HealthBar::TriggerChase() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HealthBar_TriggerChase);
    // The old chase is stopped so that two never move the same fill. Each restart waits the full
    // delay again: with hits every 0.3 s and a delay of 0.5 s, the fill stays put until 0.5 s
    // after the last hit.
    if (chaseRoutine) StopCoroutine(chaseRoutine);
    chaseRoutine = StartCoroutine(Chase());
}

Host::Routine HealthBar::Chase() {
    co_yield Host::WaitForSeconds(chaseDelay);
    Host::Slider* slider = healthSlider.Get();
    Host::RectTransform* fill = chaseFillRect.Get();
    if (!slider || !fill) co_return;
    const float target = slider->normalizedValue();  // not read again during this chase
    float current = fill->anchorMax().x;
    while (chaseFillRect) {
        // Each step closes only a share of the gap, so the fill would creep towards the target
        // without end; within 0.001 it snaps and the routine finishes.
        if (std::fabs(current - target) <= 0.001f) {
            UpdateChaseFill(target);
            co_return;
        }
        // At speed 2 a 0.02 s frame closes 4% of the gap: 0.4 shrinks to 0.384. The clamp stops a
        // long frame from overshooting: 0.6 s would give 1.2 and is cut to 1, which lands on the
        // target. The gap is signed, so healing slides the fill upwards.
        current += (target - current) * std::clamp(Host::Time::DeltaTime() * chaseSpeed, 0.0f, 1.0f);
        UpdateChaseFill(current);
        co_yield nullptr;
    }
}

// ---- the fade ----

void HealthBar::TriggerFade() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HealthBar_TriggerFade);
    if (fadeRoutine) StopCoroutine(fadeRoutine);
    // A fade stopped halfway leaves a partial alpha, so full opacity is put back before the new
    // delay starts.
    if (Host::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(fadeOriginAlpha);
    if (Host::GameObject* r = root.Get()) r->SetActive(true);
    fadeRoutine = StartCoroutine(Fade());
}

Host::Routine HealthBar::Fade() {
    co_yield Host::WaitForSeconds(fadeDelay);
    float elapsed = 0;
    const float from = canvasGroup ? canvasGroup->alpha() : fadeOriginAlpha;
    while (true) {
        Host::CanvasGroup* group = canvasGroup.Get();
        // Tested before the step, so the last alpha is set one frame before the root is hidden. A
        // duration of 0 hides the bar on the first pass after the delay.
        if (elapsed >= fadeDuration) {
            if (group) group->SetAlpha(fadeTargetAlpha);
            if (Host::GameObject* r = root.Get()) r->SetActive(false);
            co_return;
        }
        elapsed += Host::Time::DeltaTime();
        const float t = fadeDuration > 0 ? std::clamp(elapsed / fadeDuration, 0.0f, 1.0f) : 1.0f;
        if (group) group->SetAlpha(from + (fadeTargetAlpha - from) * t);
        co_yield nullptr;
    }
}

// ---- facing the camera ----

void HealthBar::InitialRotation() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HealthBar_InitialRotation);
    Host::GameObject* r = root.Get();
    if (!r) return;
    Host::Transform* t = r->transform();
    // Without a main camera the bar keeps this rotation and simply follows its parent.
    t->SetLocalRotation(Host::Quaternion::identity());
    if (const Host::Camera* camera = Host::Camera::main())
        t->SetRotation(Host::Quaternion::LookRotation(camera->transform()->forward(), camera->transform()->up()));
    const Host::Transform* parent = t->parent();
    if (!parent) {
        t->SetLocalScale(selfScaleOrigin);
        return;
    }
    const Host::Vector3 lossy = parent->lossyScale();
    // Dividing by the parent's world scale cancels it: a saved scale of 1 under a parent scaled 2
    // becomes 0.5 locally, 1 in the world. An axis scaled to 0 keeps the saved value, avoiding a
    // division by zero.
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    t->SetLocalScale(
        {divide(selfScaleOrigin.x, lossy.x), divide(selfScaleOrigin.y, lossy.y), divide(selfScaleOrigin.z, lossy.z)});
}
