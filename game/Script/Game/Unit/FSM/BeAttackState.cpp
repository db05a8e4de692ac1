/*
 * Puts a villager into its cowering pose on entry and has no update or exit step of its own.
 */
#include "game/Script/Game/Unit/FSM/BeAttackState.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace Game::FSM {

void BeAttackState::OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) {
    StateBase::OnEnter(previous, args);
    BRASK_PATCH_HOOK_VOID(PatchNo::BeAttackState_OnEnter);
    if (!OwnerAs<NpcBehaviour>()) return;
    if (Host::Animator* animator = OwnerAnimator()) {
        // Walking speed goes to 0 along with the pose, so the walk does not play on underneath it.
        animator->SetFloat("MoveSpeed", 0);
        animator->SetBool("BeAttack", true);
    }
}

}  // namespace Game::FSM
