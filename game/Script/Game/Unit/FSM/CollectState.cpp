/*
 * Runs the hero's harvest as a small sequence: pick the nearest resource, turn to it, start the
 * swing, then watch for its death. The rotation and attack flags record how far the sequence has
 * come, and OnUpdate resumes from them each frame. SwitchToNewTarget rewinds the sequence for
 * another resource, and OnExit puts animator, hammer and hero flag back.
 */
#include "game/Script/Game/Unit/FSM/CollectState.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/Tool.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace Game::FSM {

// Dropping y after normalising shortens the vector but does not change its heading on the ground,
// which is what the angle measures. With forward (0,0,1) and a target offset of (1,5,1) the result
// is 45 degrees, whatever the height.
float CollectState::FacingAngle(const Host::Transform& hero, const Host::Transform& target) {
    Host::Vector3 forward = hero.forward();
    forward.y = 0;
    forward = forward.Normalized();
    Host::Vector3 toTarget = (target.position() - hero.position()).Normalized();
    toTarget.y = 0;
    return Host::Vector3::Angle(forward, toTarget);
}

void CollectState::OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) {
    StateBase::OnEnter(previous, args);
    BRASK_PATCH_HOOK_VOID(PatchNo::CollectState_OnEnter);
    PlayerBehaviour* hero = OwnerAs<PlayerBehaviour>();
    if (!hero) return;
    ResourceBehavicour* nearest = hero->NearestResource();
    collectTarget = nearest ? nearest->gameObject() : nullptr;
    // With nothing to harvest the state hands over to Idle from inside its own entry, so it must
    // return at once and touch nothing more.
    if (!nearest) {
        hero->ChangeState(Brask::GameEnum::UnitState::Idle);
        return;
    }
    isRotationComplete = isAttackStarted = isTargetSwitching = false;
    hero->SetIsInCollectionAnimation(true);
    // Entry is more lenient than turning: at 20 degrees off the swing starts at once, while at 45
    // the hero turns in OnUpdate until it is below 10.
    if (FacingAngle(*hero->transform(), *nearest->transform()) < kStartAngle) {
        isRotationComplete = true;
        StartAttack(*hero);
        isAttackStarted = true;
    }
}

void CollectState::StartAttack(PlayerBehaviour& hero) {
    if (!collectTarget.Get()) return;
    // Written only when the value differs, so a swing that is already running is not set again.
    if (::Unit* u = hero.Unit(); u && u->animator.Get() && u->animator->GetInteger("Collect") != 1)
        u->animator->SetInteger("Collect", 1);
    hero.TakeHammerOut();
}

void CollectState::SwitchToNewTarget(Host::GameObject* target) {
    collectTarget = target;
    // Clearing the flags makes OnUpdate turn the hero again and restart the swing;
    // isTargetSwitching also asks for the hammer check, which a target picked on entry does not
    // get here.
    isTargetDead = isRotationComplete = isAttackStarted = false;
    isTargetSwitching = true;
    if (target) Qor::D::Log("[CollectState] 切换到新目标: " + target->name() + "，将在转身完成后检查工具等级");
}

void CollectState::OnUpdate(float deltaTime) {
    StateBase::OnUpdate(deltaTime);
    PlayerBehaviour* hero = OwnerAs<PlayerBehaviour>();
    if (!hero) return;
    Host::GameObject* target = collectTarget.Get();
    if (!isRotationComplete && target) {
        if (FacingAngle(*hero->transform(), *target->transform()) >= kTurnDoneAngle) {
            hero->RotateTowards(target->transform());
            // While the hero turns, the frame ends here, so the target's health is not looked at
            // until it faces the target.
            return;
        }
        isRotationComplete = true;
        if (!isAttackStarted) {
            if (isTargetSwitching) {
                auto* resource = target->GetComponent<ResourceBehavicour>();
                Tool* tool = hero->HummerTool();
                // An equal level is enough: hammer 2 against resource 3 is refused, 3 against 3
                // swings. If the resource or the tool is missing, the check is passed over and the
                // swing starts.
                if (resource && tool && tool->HummerLv() < resource->Level()) {
                    Qor::D::Log("[目标切换] 转身完成后发现工具等级不足：需要{0}，当前{1}，切换到UnCollect",
                                resource->Level(), tool->HummerLv());
                    hero->SetIsInCollectionAnimation(false);
                    hero->HideToolCollider();
                    hero->ChangeState(Brask::GameEnum::UnitState::UnCollect);
                    return;
                }
                Qor::D::Log("[目标切换] 转身完成，工具等级足够，开始攻击");
            }
            StartAttack(*hero);
            isAttackStarted = true;
        }
    }
    // Once the death is noted, later frames stop here, so the detection refresh below runs once
    // per target.
    if (isTargetDead) return;
    if (auto* resource = target ? target->GetComponent<ResourceBehavicour>() : nullptr) {
        ::Unit* u = resource->Unit();
        Attribute* stats = u ? u->attribute.Get() : nullptr;
        if (stats && stats->Health() <= 0) {
            isTargetDead = true;
            Qor::D::Log("[CollectState] 检测到目标死亡: " + target->name());
            // The refresh must come before GetNearestResource for the answer to reflect the death.
            // The next target is only logged here; this state does not switch to it by itself.
            hero->UpdateResourceDetection();
            if (ResourceBehavicour* next = hero->GetNearestResource())
                Qor::D::Log("[CollectState] 已找到下一个目标: " + next->gameObject()->name() + "，等待动画结束后切换");
            return;
        }
    }
    // A target reference that has become empty counts as a dead target too.
    if (!collectTarget.Get()) isTargetDead = true;
}

void CollectState::OnExit() {
    StateBase::OnExit();
    BRASK_PATCH_HOOK_VOID(PatchNo::CollectState_OnExit);
    if (PlayerBehaviour* hero = OwnerAs<PlayerBehaviour>()) {
        if (::Unit* u = hero->Unit(); u && u->animator.Get()) u->animator->SetInteger("Collect", 0);
        hero->HideToolCollider();
        hero->PutHammerAway();
        hero->SetIsInCollectionAnimation(false);
    }
    isAttackStarted = false;
}

}  // namespace Game::FSM
