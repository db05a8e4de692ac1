/*
 * Turns a smash into one hit on the hero, with damage, knockback and feedback, by opening and
 * closing a trigger volume. Awake prepares the volume closed and Initialize stores the giant and
 * its attack, so both come before a smash that is to deal damage. ActivateCollider opens the
 * volume; a contact then runs from OnTriggerEnter into ApplyDamageAndKnockback, and hasHitPlayer
 * blocks a second hit until the next activation. Effects are taken from the object pool and handed
 * back by a delayed routine.
 */
#include "game/Script/Game/Unit/Behaviour/GiantSmashCollider.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Camera/LensrigCameraController.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Manager/VibrationManager.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "host/effects/ParticleSystem.h"
#include "host/object/Transform.h"
#include "host/physics/Collider.h"
#include "host/physics/SphereCollider.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration GiantSmashCollider::reflection_ =
    Host::RegisterType<GiantSmashCollider>("GiantSmashCollider")
        .Base<Host::Behaviour>()
        .Field("damageMultiplier", &GiantSmashCollider::damageMultiplier)
        .Field("hitEffectDuration", &GiantSmashCollider::hitEffectDuration)
        .Field("groundEffectDuration", &GiantSmashCollider::groundEffectDuration)
        .Field("hitEffectYOffset", &GiantSmashCollider::hitEffectYOffset)
        .Field("groundEffectYOffset", &GiantSmashCollider::groundEffectYOffset)
        .Field("hitSoundName", &GiantSmashCollider::hitSoundName)
        .Field("groundSoundName", &GiantSmashCollider::groundSoundName)
        .Field("knockbackForce", &GiantSmashCollider::knockbackForce)
        .Field("knockbackDuration", &GiantSmashCollider::knockbackDuration);

// Divides the offset by its length: from (0, 0, 0) to (3, 0, 4) the length is 5 and the result
// (0.6, 0, 0.8). The length test avoids a division by zero when both points coincide.
Host::Vector3 GiantSmashCollider::KnockbackDirection(Host::Vector3 from, Host::Vector3 to) {
    const Host::Vector3 d = to - from;
    const float length = d.Magnitude();
    return length > 0.00001f ? d / length : Host::Vector3();
}

void GiantSmashCollider::Awake() {
    Host::Collider* volume = GetComponent<Host::Collider>();
    if (!volume) {
        auto* sphere = gameObject()->AddComponent<Host::SphereCollider>();
        sphere->SetRadius(2);
        volume = sphere;
    }
    // Applies to a collider found on the object as well as to the added sphere. Starting disabled
    // keeps the volume from hitting before the first ActivateCollider.
    volume->SetIsTrigger(true);
    volume->SetEnabled(false);
    smashCollider = volume;
}

void GiantSmashCollider::Initialize(EnemyBehaviour* giant) {
    BRASK_PATCH_HOOK_VOID(PatchNo::GiantSmashCollider_Initialize);
    owner = giant;
    ::Unit* unit = giant ? giant->Unit() : nullptr;
    // Without a unit or its stats baseDamage keeps its former value, which is 0 at first.
    if (const Attribute* stats = unit ? unit->attribute.Get() : nullptr) baseDamage = stats->Attack();
}

bool GiantSmashCollider::IsOpen() const {
    const Host::Collider* volume = smashCollider.Get();
    return volume && volume->enabled();
}

void GiantSmashCollider::ActivateCollider() {
    BRASK_PATCH_HOOK_VOID(PatchNo::GiantSmashCollider_ActivateCollider);
    Host::Collider* volume = smashCollider.Get();
    if (!volume) return;
    volume->SetEnabled(true);
    // Re-arms the single hit. DeactivateCollider leaves the flag alone, so HasHitPlayer still
    // tells how the last smash went after the volume has closed.
    hasHitPlayer = false;
    PlayGroundEffect();
}

void GiantSmashCollider::DeactivateCollider() {
    BRASK_PATCH_HOOK_VOID(PatchNo::GiantSmashCollider_DeactivateCollider);
    if (Host::Collider* volume = smashCollider.Get()) volume->SetEnabled(false);
}

void GiantSmashCollider::OnTriggerEnter(Host::Collider* other) {
    // IsOpen is tested too, so a contact reported while the volume is closed or gone does nothing.
    if (hasHitPlayer || !IsOpen() || !other || !other->gameObject()->CompareTag("Player")) return;
    auto* hero = other->GetComponentInParent<PlayerBehaviour>();
    // Leaving here does not set hasHitPlayer, so a contact without a living hero does not use up
    // the smash.
    if (!hero || !hero->IsLife()) return;
    ApplyDamageAndKnockback(hero);
    hasHitPlayer = true;
}

void GiantSmashCollider::ApplyDamageAndKnockback(PlayerBehaviour* hero) {
    BRASK_PATCH_HOOK_VOID(PatchNo::GiantSmashCollider_ApplyDamageAndKnockback);
    ::Unit* unit = hero ? hero->Unit() : nullptr;
    Attribute* stats = unit ? unit->attribute.Get() : nullptr;
    if (!stats) return;
    // With a base damage of 15 and the default factor of 2 the hero takes 30.
    stats->TakeDamage(baseDamage * damageMultiplier, nullptr);
    const EnemyBehaviour* giant = owner.Get();
    // Pushes away from the giant's body, not from the volume; the volume's own position serves
    // only when the giant is gone.
    const Host::Vector3 from = giant ? giant->transform()->position() : transform()->position();
    hero->ApplyKnockback(KnockbackDirection(from, hero->transform()->position()), knockbackForce, knockbackDuration);
    LensrigCameraController::Shake(0.25f, 0.6f, 10);
    VibrationManager::TriggerHeavy();
    PlayHitEffect(hero->transform()->position());
    PlayHitSound();
}

void GiantSmashCollider::PlayGroundEffect() {
    BRASK_PATCH_HOOK_VOID(PatchNo::GiantSmashCollider_PlayGroundEffect);
    const EnemyBehaviour* giant = owner.Get();
    Host::Vector3 at = transform()->position();
    // Takes x and z from the volume but the height from the giant: with the giant at height 2 and
    // the default offset the effect appears at 2.1.
    at.y = (giant ? giant->transform()->position().y : at.y) + groundEffectYOffset;
    PlayPooled(groundEffectPrefab, at, groundEffectDuration);
    if (SoundManager* sound = SoundManager::I(); sound && !groundSoundName.empty())
        sound->PlaySoundEffect(groundSoundName);
}

void GiantSmashCollider::PlayHitEffect(Host::Vector3 position) {
    BRASK_PATCH_HOOK_VOID(PatchNo::GiantSmashCollider_PlayHitEffect);
    PlayPooled(hitEffectPrefab, position + Host::Vector3::up() * hitEffectYOffset, hitEffectDuration);
}

void GiantSmashCollider::PlayHitSound() {
    BRASK_PATCH_HOOK_VOID(PatchNo::GiantSmashCollider_PlayHitSound);
    if (SoundManager* sound = SoundManager::I(); sound && !hitSoundName.empty()) sound->PlaySoundEffect(hitSoundName);
}

void GiantSmashCollider::PlayPooled(const std::shared_ptr<Host::Template>& prefab, Host::Vector3 at, float duration) {
    ObjectPoolManager* pool = ObjectPoolManager::I();
    // Without a prefab or a pool the effect is simply left out; the damage and the sound do not
    // depend on it.
    if (!prefab || !pool) return;
    Host::GameObject* effect = pool->SpawnObject(prefab.get(), at, Host::Quaternion::identity());
    if (!effect) return;
    if (auto* ps = effect->GetComponent<Host::ParticleSystem>()) ps->Play();
    StartCoroutine(ReleaseEffectAfterDelay(effect, duration));
}

// Holds the effect by Ref and looks up the pool again after the wait, because either may be gone
// by then.
Host::Routine GiantSmashCollider::ReleaseEffectAfterDelay(Host::Ref<Host::GameObject> effect, float delay) {
    co_yield Host::WaitForSeconds(delay);
    if (Host::GameObject* e = effect.Get())
        if (ObjectPoolManager* pool = ObjectPoolManager::I()) pool->ReleaseObject(e);
}
