/*
 * Walks a villager to its prayer point: entry sets the walk pose and the agent's destination,
 * update measures the distance and changes to Pray on arrival, and exit stops the walk animation.
 */
#include "game/Script/Game/Unit/FSM/NavPathState.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "host/object/Transform.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace Game::FSM {

void NavPathState::OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) {
    StateBase::OnEnter(previous, args);
    BRASK_PATCH_HOOK_VOID(PatchNo::NavPathState_OnEnter);
    auto* villager = OwnerAs<NpcBehaviour>();
    if (!villager) return;
    if (Host::Animator* animator = OwnerAnimator()) {
        // Clears the cowering pose that BeAttackState sets and does not remove itself.
        animator->SetBool("BeAttack", false);
        animator->SetFloat("MoveSpeed", 1);
    }
    villager->RemoveArrowIfNotBeAttack();
    Host::NavMeshAgent* agent = villager->NavMeshAgent();
    // The destination is given once, on entry; a prayer point that moves later changes the arrival
    // test but not the path.
    if (Host::Transform* point = villager->prayTrans.Get(); agent && point) agent->SetDestination(point->position());
}

void NavPathState::OnUpdate(float deltaTime) {
    StateBase::OnUpdate(deltaTime);
    BRASK_PATCH_HOOK_VOID(PatchNo::NavPathState_OnUpdate, deltaTime);
    auto* villager = OwnerAs<NpcBehaviour>();
    if (!villager || !villager->NavMeshAgent()) return;
    Host::Transform* point = villager->prayTrans.Get();
    if (!point) return;
    // The point is read afresh each frame and height counts in the distance: 0.15 m away starts
    // the prayer, exactly 0.2 m does not yet.
    if (Host::Vector3::Distance(villager->transform()->position(), point->position()) < ArriveDistance)
        villager->ChangeState(Brask::GameEnum::UnitState::Pray);
}

void NavPathState::OnExit() {
    StateBase::OnExit();
    BRASK_PATCH_HOOK_VOID(PatchNo::NavPathState_OnExit);
    if (!OwnerAs<NpcBehaviour>()) return;
    // Stops the walk animation however the state is left, not only on arrival.
    if (Host::Animator* animator = OwnerAnimator()) animator->SetFloat("MoveSpeed", 0);
}

}  // namespace Game::FSM
