/*
 * Shows and hides the statue's defend visuals as a pair: entry turns on the shield object, the
 * "IsDefending" animator flag and the attack ring, and exit turns the first two off again. The
 * statue is found once, by a cast at construction, and both handlers stop early without it.
 * IsShieldActive follows the same pair.
 */
#include "game/Script/Game/Unit/FSM/AthenaDefendState.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace Game::FSM {

// The cast gives null for an owner of another class, which leaves the reference empty.
AthenaDefendState::AthenaDefendState(::Behaviour* owner)
    : UnitStateBase(owner), _athenaBehaviour(dynamic_cast<AthenaBehaviour*>(owner)) {}

void AthenaDefendState::OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) {
    StateBase::OnEnter(previous, args);
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaDefendState_OnEnter);
    AthenaBehaviour* statue = _athenaBehaviour.Get();
    if (!statue) return;
    // Set before the shield is looked up, so it reads true even for a statue that has no shield
    // object.
    _isShieldActive = true;
    if (Host::GameObject* shield = statue->ShieldEffectPrefab()) shield->SetActive(true);
    if (Host::Animator* animator = OwnerAnimator()) animator->SetBool("IsDefending", true);
    if (AttackAuraComponent* aura = statue->attackAura.Get()) aura->ShowAura();
    Qor::D::Log("雅典娜进入守护状态");
}

void AthenaDefendState::OnExit() {
    StateBase::OnExit();
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaDefendState_OnExit);
    AthenaBehaviour* statue = _athenaBehaviour.Get();
    if (!statue) return;
    if (Host::GameObject* shield = statue->ShieldEffectPrefab()) shield->SetActive(false);
    if (Host::Animator* animator = OwnerAnimator()) animator->SetBool("IsDefending", false);
    _isShieldActive = false;
    Qor::D::Log("雅典娜退出守护状态");
}

}  // namespace Game::FSM
