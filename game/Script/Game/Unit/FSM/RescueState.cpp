/*
 * Hands the entry to the villager's own OnRescue; for an owner of another class only the base
 * entry and the patch hook run.
 */
#include "game/Script/Game/Unit/FSM/RescueState.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace Game::FSM {

void RescueState::OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) {
    StateBase::OnEnter(previous, args);
    BRASK_PATCH_HOOK_VOID(PatchNo::RescueState_OnEnter);
    if (auto* villager = OwnerAs<NpcBehaviour>()) villager->OnRescue();
}

}  // namespace Game::FSM
