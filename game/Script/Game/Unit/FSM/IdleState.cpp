/*
 * Brings the hero or an enemy to rest on entry; villagers and other owners are left untouched.
 */
#include "game/Script/Game/Unit/FSM/IdleState.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace Game::FSM {

void IdleState::OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) {
    StateBase::OnEnter(previous, args);
    BRASK_PATCH_HOOK_VOID(PatchNo::IdleState_OnEnter);
    Host::Animator* animator = OwnerAnimator();
    if (auto* hero = OwnerAs<PlayerBehaviour>()) {
        // The hammer steps do not depend on the animator, so the tool is put away even when the
        // hero has none.
        hero->HideToolCollider();
        hero->PutHammerAway();
        if (animator) animator->SetFloat("MoveSpeed", 0);
    } else if (OwnerAs<EnemyBehaviour>()) {
        if (animator) animator->SetFloat("MoveSpeed", 0);
    }
}

}  // namespace Game::FSM
