/*
 * Clears what the owner was showing, with a different reset for enemy, hero and statue; other
 * owners get nothing.
 */
#include "game/Script/Game/Unit/FSM/NoneState.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace Game::FSM {

void NoneState::OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) {
    StateBase::OnEnter(previous, args);
    BRASK_PATCH_HOOK_VOID(PatchNo::NoneState_OnEnter);
    Host::Animator* animator = OwnerAnimator();
    if (OwnerAs<EnemyBehaviour>()) {
        // This is the animator's playback speed, not the "MoveSpeed" parameter, so the enemy holds
        // its current pose.
        if (animator) animator->SetSpeed(0);
    } else if (OwnerAs<PlayerBehaviour>()) {
        if (animator) {
            animator->SetInteger("Collect", 0);
            animator->SetBool("Attack", false);
        }
    } else if (auto* statue = OwnerAs<AthenaBehaviour>()) {
        // Completes AthenaDefendState, which shows the ring on entry and leaves it on when it
        // exits.
        if (AttackAuraComponent* aura = statue->attackAura.Get()) aura->HideAura();
    }
}

}  // namespace Game::FSM
