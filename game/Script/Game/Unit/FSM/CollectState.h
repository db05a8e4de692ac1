// Game::FSM::CollectState: the hero's harvest swing at a resource the hammer can break. It turns
// the hero to the target, loops the swing ("Collect" 1) with the hammer shown, and watches the
// target's health; the swing's events, the hits and the choice of the next target are the hero's.
// Other owners get nothing from it. Main thread.
#pragma once

#include "game/Script/Game/Unit/FSM/UnitStateBase.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"

class PlayerBehaviour;

namespace Game::FSM {

class CollectState : public UnitStateBase {
public:
    using UnitStateBase::UnitStateBase;

    // Below this the swing starts on entry; while turning, the turn is done below the second.
    static constexpr float kStartAngle = 30;
    static constexpr float kTurnDoneAngle = 10;
    // Degrees between the hero's flattened forward and the flattened direction to `target`; 0 for
    // a degenerate direction.
    static float FacingAngle(const Host::Transform& hero, const Host::Transform& target);

    void OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;

    Host::GameObject* GetTarget() const { return collectTarget.Get(); }
    // Replaces the target and nothing else.
    void UpdateTarget(Host::GameObject* target) { collectTarget = target; }
    // A new target to turn to; the hammer level is checked again once turned.
    void SwitchToNewTarget(Host::GameObject* target);
    void ClearTarget() { collectTarget = nullptr; }
    void MarkTargetAsDead() { isTargetDead = true; }
    bool IsTargetDead() const { return isTargetDead; }
    void ClearTargetDeathFlag() { isTargetDead = false; }
    void ResetAttackStarted() { isAttackStarted = false; }
    bool IsRotationComplete() const { return isRotationComplete; }
    bool IsAttackStarted() const { return isAttackStarted; }
    // "Collect" 1, the hammer shown and the idle hammer hidden; nothing without a target.
    void StartAttack(PlayerBehaviour& hero);

private:
    Host::Ref<Host::GameObject> collectTarget;
    bool isTargetDead = false;
    bool isRotationComplete = false;
    bool isAttackStarted = false;
    bool isTargetSwitching = false;
};

}  // namespace Game::FSM
