/*
 * Settles a villager at its prayer point on entry: pose on, agent off, bubble tip hidden, obstacle
 * on.
 */
#include "game/Script/Game/Unit/FSM/PrayState.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "host/nav/NavMeshObstacle.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace Game::FSM {

void PrayState::OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) {
    StateBase::OnEnter(previous, args);
    BRASK_PATCH_HOOK_VOID(PatchNo::PrayState_OnEnter);
    auto* villager = OwnerAs<NpcBehaviour>();
    if (!villager) return;
    if (Host::Animator* animator = OwnerAnimator()) animator->SetBool("Pray", true);
    ::Unit* unit = villager->Unit();
    // The agent goes off before the obstacle comes on, because an agent and an obstacle active on
    // one object would work against each other.
    if (Host::NavMeshAgent* agent = unit ? unit->agent.Get() : nullptr) agent->SetEnabled(false);
    villager->ShowBubbleTip(false);
    if (auto* obstacle = villager->GetComponent<Host::NavMeshObstacle>()) obstacle->SetEnabled(true);
    villager->RemoveArrowIfNotBeAttack();
}

}  // namespace Game::FSM
