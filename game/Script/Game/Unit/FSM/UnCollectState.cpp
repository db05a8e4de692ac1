/*
 * Plays the hero's refusal at a resource: show the hammer, turn to the resource, then play the
 * "Collect" 2 animation once. It shares the facing angle and both thresholds with CollectState. A
 * time limit measured from entry forces Idle if nothing else ends the state, and OnExit clears the
 * animator value and puts the hammer away.
 */
#include "game/Script/Game/Unit/FSM/UnCollectState.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/FSM/CollectState.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "host/loop/Time.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace Game::FSM {

void UnCollectState::OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) {
    StateBase::OnEnter(previous, args);
    BRASK_PATCH_HOOK_VOID(PatchNo::UnCollectState_OnEnter);
    // The time limit counts from here, so time spent turning is part of it.
    stateEnterTime = Host::Time::time();
    isRotationComplete = isAnimationStarted = false;
    PlayerBehaviour* hero = OwnerAs<PlayerBehaviour>();
    if (!hero) return;
    ResourceBehavicour* nearest = hero->NearestResource();
    uncollectTarget = nearest ? nearest->gameObject() : nullptr;
    // Without a resource nearby the state gives way to Idle during its own entry and must return
    // before the hammer is taken out.
    if (!nearest) {
        hero->ChangeState(Brask::GameEnum::UnitState::Idle);
        return;
    }
    hero->TakeHammerOut();
    Qor::D::Log("[采集修复] UnCollect状态：显示工具（斧头）");
    const float angle = CollectState::FacingAngle(*hero->transform(), *nearest->transform());
    // At 30 degrees or more the turn is left to OnUpdate, which goes on until the angle is below
    // 10; at 25 the animation starts right here.
    if (angle >= CollectState::kStartAngle) {
        Qor::D::Log("[UnCollect转向] 需要转向 {0:F1} 度，等待转向完成", angle);
        return;
    }
    isRotationComplete = true;
    StartUnCollectAnimation(*hero);
}

// The flag lets entry and update both call this while the animation is started once per entry. It
// is set even when there is no animator.
void UnCollectState::StartUnCollectAnimation(PlayerBehaviour& hero) {
    if (isAnimationStarted) return;
    isAnimationStarted = true;
    // The animator belongs to this state's owner, so the value is written only if `hero` is that
    // owner.
    if (Host::Animator* animator = OwnerAnimator(); animator && Owner() == &hero) {
        animator->SetInteger("Collect", 2);
        Qor::D::Log("[UnCollect转向] 转向完成，开始播放UnCollect动画");
    }
}

void UnCollectState::OnUpdate(float deltaTime) {
    StateBase::OnUpdate(deltaTime);
    PlayerBehaviour* hero = OwnerAs<PlayerBehaviour>();
    if (hero && !isRotationComplete) {
        // If the target has gone before the turn is done, no animation starts and the time limit
        // below ends the state.
        if (Host::GameObject* target = uncollectTarget.Get()) {
            if (CollectState::FacingAngle(*hero->transform(), *target->transform()) >= CollectState::kTurnDoneAngle) {
                hero->RotateTowards(target->transform());
                // Leaves the frame early, so the time limit is not tested while the hero is still
                // turning.
                return;
            }
            isRotationComplete = true;
            StartUnCollectAnimation(*hero);
        }
    }
    const float elapsed = Host::Time::time() - stateEnterTime;
    // Exactly the limit still waits; only a longer stay is cut off.
    if (elapsed <= MAX_UNCOLLECT_DURATION) return;
    Qor::D::Warning("[UnCollect超时保护] UnCollect状态持续时间过长({0:F1}秒)，强制切换到Idle状态", elapsed);
    if (!hero) return;
    // The hero's collection state, the animator value and the hammer are all reset before the
    // change to Idle, which comes last because it leaves this state.
    hero->ResetCollectionAnimation();
    if (Host::Animator* animator = OwnerAnimator()) animator->SetInteger("Collect", 0);
    hero->PutHammerAway();
    Qor::D::Log("[采集修复] UnCollect超时保护：隐藏工具，显示闲置工具");
    hero->ChangeState(Brask::GameEnum::UnitState::Idle);
}

void UnCollectState::OnExit() {
    StateBase::OnExit();
    BRASK_PATCH_HOOK_VOID(PatchNo::UnCollectState_OnExit);
    PlayerBehaviour* hero = OwnerAs<PlayerBehaviour>();
    if (!hero) return;
    if (Host::Animator* animator = OwnerAnimator()) {
        animator->SetInteger("Collect", 0);
        Qor::D::Log("[采集修复] UnCollect状态退出，清理动画参数");
    }
    // Runs even without an animator, so the tool's collider does not stay on after the refusal.
    hero->HideToolCollider();
    hero->PutHammerAway();
    Qor::D::Log("[采集修复] UnCollect状态退出：隐藏工具碰撞器，隐藏工具，显示闲置工具");
}

}  // namespace Game::FSM
