// Game::FSM::AttackState: The attack pose: the hero's upper-body layer comes on (and goes off on exit) with the hammer
// put away; an enemy stops and attacks. Main thread.
#pragma once

#include "game/Script/Game/Unit/FSM/UnitStateBase.h"

namespace Game::FSM {

class AttackState : public UnitStateBase {
public:
    using UnitStateBase::UnitStateBase;

    void OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) override;
    void OnExit() override;
};

}  // namespace Game::FSM
