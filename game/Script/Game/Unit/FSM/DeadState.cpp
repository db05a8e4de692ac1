/*
 * Passes a death on to the owner's behaviour, which does the actual work; the state itself keeps
 * nothing and has no update or exit step.
 */
#include "game/Script/Game/Unit/FSM/DeadState.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace Game::FSM {

void DeadState::OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) {
    StateBase::OnEnter(previous, args);
    BRASK_PATCH_HOOK_VOID(PatchNo::DeadState_OnEnter);
    // The chain stops at the first class that matches, so one entry runs one branch at most.
    if (auto* enemy = OwnerAs<EnemyBehaviour>()) {
        enemy->OnDie();
    } else if (auto* villager = OwnerAs<NpcBehaviour>()) {
        villager->OnDie();
    } else if (auto* resource = OwnerAs<ResourceBehavicour>()) {
        // A resource gets its hit reaction before its death handling, so the final blow also
        // counts as a hit.
        resource->OnHit();
        resource->OnDie();
    } else if (auto* statue = OwnerAs<AthenaBehaviour>()) {
        statue->OnDie();
    } else if (auto* hero = OwnerAs<PlayerBehaviour>()) {
        hero->OnDie();
    }
}

}  // namespace Game::FSM
