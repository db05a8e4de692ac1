/*
 * Sets the running animation on entry for the hero, enemies and villagers. Only the hero has work
 * on exit, where the hammer is put away.
 */
#include "game/Script/Game/Unit/FSM/RunState.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace Game::FSM {

void RunState::OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) {
    StateBase::OnEnter(previous, args);
    BRASK_PATCH_HOOK_VOID(PatchNo::RunState_OnEnter);
    Host::Animator* animator = OwnerAnimator();
    if (auto* hero = OwnerAs<PlayerBehaviour>()) {
        hero->HideToolCollider();
        if (animator) {
            animator->SetFloat("MoveSpeed", 1);
            // While the hero is marked as in a collection animation, "Collect" is kept, because
            // clearing it would cut the swing off.
            if (!hero->IsInCollectionAnimation()) animator->SetInteger("Collect", 0);
        }
    } else if (OwnerAs<EnemyBehaviour>()) {
        if (animator) animator->SetFloat("MoveSpeed", 1);
    } else if (OwnerAs<NpcBehaviour>()) {
        if (animator) {
            animator->SetFloat("MoveSpeed", 1);
            // BeAttackState sets this flag without an exit step, so the villager's next walk has
            // to clear it.
            animator->SetBool("BeAttack", false);
        }
    }
}

void RunState::OnExit() {
    StateBase::OnExit();
    BRASK_PATCH_HOOK_VOID(PatchNo::RunState_OnExit);
    // "MoveSpeed" is not reset here; the state that follows sets it, as IdleState does with 0.
    if (auto* hero = OwnerAs<PlayerBehaviour>()) {
        hero->PutHammerAway();
        hero->HideToolCollider();
    }
}

}  // namespace Game::FSM
