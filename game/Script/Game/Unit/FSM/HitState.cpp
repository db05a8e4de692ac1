#include "game/Script/Game/Unit/FSM/HitState.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/VibrationManager.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace Game::FSM {

void HitState::OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) {
    StateBase::OnEnter(previous, args);
    BRASK_PATCH_HOOK_VOID(PatchNo::HitState_OnEnter);
    // A living resource sets its slots to None from inside this: that change wins, the slot
    // already holding Hit.
    if (auto* resource = OwnerAs<ResourceBehavicour>()) {
        resource->OnHit();
    } else if (auto* hero = OwnerAs<PlayerBehaviour>()) {
        hero->PlayHurtSound();
        VibrationManager::TriggerLight();
    }
}

}  // namespace Game::FSM
