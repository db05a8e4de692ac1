#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"

#include "game/HotFix/Runtime/PatchHook.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
const Host::EnumRegistration kEnemyType = Host::RegisterEnum<EnemyType>("EnemyType");
}  // namespace

const Host::TypeRegistration EnemyBehaviour::reflection_ =
    Host::RegisterType<EnemyBehaviour>("EnemyBehaviour")
        .Base<Behaviour>()
        .Field("enemyKind", &EnemyBehaviour::enemyKind, Host::Visibility::Private);

void EnemyBehaviour::ChangeState(UnitState state) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_ChangeState, state);
    if (enemyKind == EnemyType::Giant && isPerformingSmash && state != UnitState::Attack) {
        isPerformingSmash = false;
        smashRotationLocked = false;
        smashCompleted = false;
    }
    Behaviour::ChangeState(state);
}

void EnemyBehaviour::ChangeBaseState(UnitState state) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_ChangeBaseState, state);
    Behaviour::ChangeBaseState(state);
}

void EnemyBehaviour::OnHitFeedback() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_OnHitFeedback);
}

void EnemyBehaviour::ProcessHateFromAttack(Behaviour* /*attacker*/, float damage) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_ProcessHateFromAttack, damage);
}

void EnemyBehaviour::OnDie() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_OnDie);
}

void EnemyBehaviour::ShowLockedHint(bool show) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_ShowLockedHint, show);
    lockedHintActive = show;
}

void EnemyBehaviour::Update() {
    // The enemy's own per-frame step takes the place of the base's.
}
