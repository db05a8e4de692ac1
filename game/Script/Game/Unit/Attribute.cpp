/*
 * Holds a unit's numbers and turns damage into its consequences. Start links the component to the
 * Unit beside it, and TakeDamage goes through that link to reach the behaviour and the health bar.
 */
#include "game/Script/Game/Unit/Attribute.h"

#include <algorithm>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/HealthBar.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration Attribute::reflection_ =
    Host::RegisterType<Attribute>("Attribute")
        .Base<Host::Behaviour>()
        .Field("attack", &Attribute::attack, Host::Visibility::Private)
        .Field("health", &Attribute::health, Host::Visibility::Private)
        .Field("healthMax", &Attribute::healthMax, Host::Visibility::Private)
        .Field("speed", &Attribute::speed, Host::Visibility::Private)
        .Field("lv", &Attribute::lv, Host::Visibility::Private)
        .Field("crit", &Attribute::crit, Host::Visibility::Private);

// Out-of-range values are pulled to the nearest limit: 120 becomes 100 and -5 becomes 0.
void Attribute::SetCrit(float value) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Attribute_SetCrit, value);
    crit = value < 0 ? 0.0f : std::min(value, 100.0f);
}

void Attribute::Start() {
    unit = GetComponent<Unit>();
}

void Attribute::TakeDamage(float damage, Unit* attacker) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Attribute_TakeDamage, damage);
    // Not clamped: 10 health and 25 damage leave -15, which is why the death test below is "at or
    // below 0". The subtraction comes first so that the bar shows the new value.
    health -= damage;
    Unit* owner = unit.Get();
    if (!owner) return;  // before the first frame: health only
    if (auto* enemy = dynamic_cast<EnemyBehaviour*>(owner->Behaviour())) {
        enemy->OnHitFeedback();
        // The attacker may be gone when the damage lands; the enemy still reacts to the hit but
        // gains no hate.
        if (Host::IsAlive(attacker) && attacker->Behaviour())
            enemy->ProcessHateFromAttack(attacker->Behaviour(), damage);
    }
    if (auto* hero = dynamic_cast<PlayerBehaviour*>(owner->Behaviour())) hero->OnHitFeedback();
    if (HealthBar* bar = owner->healthBar.Get()) bar->ChangeHp();
    // The base change, whatever the owner's class: Dead replaces any state, a swing included.
    if (health <= 0)
        if (::Behaviour* behaviour = owner->Behaviour()) behaviour->ChangeState(Brask::GameEnum::UnitState::Dead);
}

// Overwrites the value, so health of -15 with a maximum of 100 becomes 100, not 85.
void Attribute::ReLife() {
    BRASK_PATCH_HOOK_VOID(PatchNo::Attribute_ReLife);
    health = healthMax;
}
