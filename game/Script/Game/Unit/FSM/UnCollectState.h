// Game::FSM::UnCollectState: the hero's refusal at a resource the hammer cannot break: it turns
// the hero to the resource with the hammer shown and plays the head shake ("Collect" 2). The
// refusal's end event leaves it; after 5 s once turned a time-out does. Other owners get nothing
// from it but the entry time. Main thread.
#pragma once

#include "game/Script/Game/Unit/FSM/UnitStateBase.h"
#include "host/object/GameObject.h"

class PlayerBehaviour;

namespace Game::FSM {

class UnCollectState : public UnitStateBase {
public:
    using UnitStateBase::UnitStateBase;

    // Seconds of game time after entry at which the refusal is given up.
    static constexpr float MAX_UNCOLLECT_DURATION = 5;

    void OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;

    // "Collect" 2, once per state object.
    void StartUnCollectAnimation(PlayerBehaviour& hero);
    Host::GameObject* GetTarget() const { return uncollectTarget.Get(); }

private:
    float stateEnterTime = 0;
    bool isRotationComplete = false;
    bool isAnimationStarted = false;
    Host::Ref<Host::GameObject> uncollectTarget;
};

}  // namespace Game::FSM
