/*
 * Sets the animator up for attacking on entry and, for the hero alone, undoes it on exit. The
 * owner's class picks the branch, and an owner that is neither hero nor enemy gets nothing.
 */
#include "game/Script/Game/Unit/FSM/AttackState.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace Game::FSM {

void AttackState::OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) {
    StateBase::OnEnter(previous, args);
    BRASK_PATCH_HOOK_VOID(PatchNo::AttackState_OnEnter);
    Host::Animator* animator = OwnerAnimator();
    if (auto* hero = OwnerAs<PlayerBehaviour>()) {
        if (animator) {
            // A harvest value left in "Collect" would compete with the attack pose, so it is
            // cleared first.
            animator->SetInteger("Collect", 0);
            animator->SetBool("Attack", true);
            animator->SetLayerWeight(1, 1);
        }
        // Outside the animator check, so the hammer goes away even for a hero without an animator.
        hero->PutHammerAway();
    } else if (OwnerAs<EnemyBehaviour>()) {
        if (animator) {
            animator->SetFloat("MoveSpeed", 0);
            animator->SetBool("Attack", true);
        }
    }
}

void AttackState::OnExit() {
    StateBase::OnExit();
    BRASK_PATCH_HOOK_VOID(PatchNo::AttackState_OnExit);
    // Only the hero's flag and layer are reset here; an enemy's "Attack" is left as it stands.
    if (!OwnerAs<PlayerBehaviour>()) return;
    if (Host::Animator* animator = OwnerAnimator()) {
        animator->SetBool("Attack", false);
        animator->SetLayerWeight(1, 0);
    }
}

}  // namespace Game::FSM
