/*
 * Plays one attack cycle with three coroutines that share the ring image and the object's scale.
 * The attack event starts Punch and Fill side by side; Fill starts Flash when the ring is full,
 * and Flash hides the ring at its end. A new attack, a disable and a destroy each stop the running
 * coroutines first, so two cycles do not write to the same ring. Start has to record the scale
 * before the first punch, since later resets return to it.
 */
#include "game/Script/Game/UI/AttackRhythmIndicator.h"

#include <algorithm>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "host/base/Mathf.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using Qor::D;

const Host::TypeRegistration AttackRhythmIndicator::reflection_ =
    Host::RegisterType<AttackRhythmIndicator>("AttackRhythmIndicator")
        .Base<Host::Behaviour>()
        .Field("rhythmRing", &AttackRhythmIndicator::rhythmRing)
        .Field("fillDuration", &AttackRhythmIndicator::fillDuration)
        .Field("flashDuration", &AttackRhythmIndicator::flashDuration)
        .Field("flashSpeed", &AttackRhythmIndicator::flashSpeed)
        .Field("normalColor", &AttackRhythmIndicator::normalColor)
        .Field("flashColor", &AttackRhythmIndicator::flashColor)
        .Field("punchScale", &AttackRhythmIndicator::punchScale)
        .Field("punchDuration", &AttackRhythmIndicator::punchDuration)
        .Field("punchCurve", &AttackRhythmIndicator::punchCurve)
        .Method("TestAttackAnimation", &AttackRhythmIndicator::TestAttackAnimation);

void AttackRhythmIndicator::Start() {
    if (Host::Image* ring = rhythmRing.Get()) {
        ring->SetFillAmount(0);
        ring->SetColor(normalColor);
    }
    // Recorded before the listener is added, so no punch can have changed the scale yet.
    originalScale = transform()->localScale();
    started = true;
    MapManager* map = MapManager::I();
    playerBehaviour = map ? map->player.Get() : nullptr;
    // Only a warning: the animation itself does not use the player.
    if (!playerBehaviour)
        D::Warning("[AttackRhythmIndicator] 无法获取PlayerBehaviour引用，请检查MapManager是否正确初始化");
    if (EventManager* events = EventManager::I())
        events->StartListening("OnPlayerAttackAnimationStart", {this, &AttackRhythmIndicator::OnAttackAnimationStart});
}

void AttackRhythmIndicator::SetFillDuration(float seconds) {
    // The floor keeps Fill's divisor above zero; passing 0 or -3 stores 0.1. It guards this setter
    // only, not a value written straight to the public field.
    fillDuration = std::max(0.1f, seconds);
}

void AttackRhythmIndicator::SetFlashDuration(float seconds) {
    flashDuration = std::max(0.1f, seconds);
}

void AttackRhythmIndicator::OnAttackAnimationStart(EventData* /*data*/) {
    BRASK_PATCH_HOOK_VOID(PatchNo::AttackRhythmIndicator_OnAttackAnimationStart);
    // Stopping comes before resetting; a Flash still running could otherwise recolour or hide the
    // ring of the new cycle.
    StopAnimations();
    ResetRing();
    D::Log("[AttackRhythm] 强制重置环形状态 - fillAmount=0, color={0}, active=true", normalColor);
    // A punch stopped halfway leaves the object enlarged, and the next one must start from the
    // recorded size.
    transform()->SetLocalScale(originalScale);
    punchRoutine = StartCoroutine(Punch());
    fillRoutine = StartCoroutine(Fill());
    D::Log("[AttackRhythm] 攻击开始 - 已重置所有状态，开始新循环");
}

void AttackRhythmIndicator::StopAnimations() {
    // Each handle is cleared as well as stopped, so a later call does not stop the same routine
    // twice.
    for (Host::RoutineHandle* routine : {&fillRoutine, &flashRoutine, &punchRoutine}) {
        if (*routine) StopCoroutine(*routine);
        *routine = {};
    }
}

void AttackRhythmIndicator::ResetRing() {
    Host::Image* ring = rhythmRing.Get();
    if (!ring) return;
    // Needed because Flash ends by deactivating the ring's object.
    ring->gameObject()->SetActive(true);
    ring->SetFillAmount(0);
    ring->SetColor(normalColor);
}

Host::Routine AttackRhythmIndicator::Punch() {
    const Host::Vector3 from = originalScale;
    const Host::Vector3 target = from * punchScale;
    // Half the time grows and half shrinks. With the defaults the scale goes from 1 to 1.1 times
    // the original in 0.1 s and back in another 0.1 s. A duration of 0 skips both loops, so
    // nothing is divided by zero.
    const float half = punchDuration / 2;
    for (float elapsed = 0; elapsed < half;) {
        elapsed += Host::Time::DeltaTime();
        // The last frame usually overshoots, for example 0.11 / 0.1 = 1.1, so the result is
        // clamped to stay between the two scales.
        const float a = std::clamp(punchCurve.Evaluate(elapsed / half), 0.0f, 1.0f);
        transform()->SetLocalScale(from + (target - from) * a);
        co_yield nullptr;
    }
    for (float elapsed = 0; elapsed < half;) {
        elapsed += Host::Time::DeltaTime();
        const float a = std::clamp(punchCurve.Evaluate(elapsed / half), 0.0f, 1.0f);
        transform()->SetLocalScale(target + (from - target) * a);
        co_yield nullptr;
    }
    // Lands exactly on the original scale even when the curve does not end at 1.
    transform()->SetLocalScale(from);
}

Host::Routine AttackRhythmIndicator::Fill() {
    for (float elapsed = 0; elapsed < fillDuration;) {
        elapsed += Host::Time::DeltaTime();
        // With 0.7 s, the ring is half full at 0.35 s. The image is fetched again on each pass
        // because the reference may become empty between frames.
        if (Host::Image* ring = rhythmRing.Get()) ring->SetFillAmount(std::clamp(elapsed / fillDuration, 0.0f, 1.0f));
        co_yield nullptr;
    }
    if (Host::Image* ring = rhythmRing.Get()) ring->SetFillAmount(1);
    // The handle goes into the member so that StopAnimations can reach the flash, although this
    // routine is ending.
    flashRoutine = StartCoroutine(Flash());
}

Host::Routine AttackRhythmIndicator::Flash() {
    for (float elapsed = 0; elapsed < flashDuration;) {
        elapsed += Host::Time::DeltaTime();
        // A triangle wave: up from 0 to 1 over one unit, back over the next.
        const float w = std::clamp(Host::Mathf::PingPong(elapsed * flashSpeed, 1.0f), 0.0f, 1.0f);
        // At speed 10, 0.05 s gives an even blend, 0.1 s the full flash colour and 0.2 s the
        // normal one again; the default 0.3 s therefore holds one and a half waves.
        if (Host::Image* ring = rhythmRing.Get()) ring->SetColor(Host::Color::Lerp(normalColor, flashColor, w));
        co_yield nullptr;
    }
    if (Host::Image* ring = rhythmRing.Get()) ring->gameObject()->SetActive(false);
}

void AttackRhythmIndicator::OnDisable() {
    StopAnimations();
    ResetRing();
    // A disable can come before Start, when originalScale still holds its initial 1, 1, 1 and
    // would overwrite the scale set in the scene.
    if (started) transform()->SetLocalScale(originalScale);
}

void AttackRhythmIndicator::OnDestroy() {
    StopAnimations();
    if (EventManager* events = EventManager::I())
        events->StopListening("OnPlayerAttackAnimationStart", {this, &AttackRhythmIndicator::OnAttackAnimationStart});
}
