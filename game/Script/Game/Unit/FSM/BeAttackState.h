// Game::FSM::BeAttackState: a villager cowering while enemies attack it: it stands with its
// "BeAttack" pose; the next walking state clears the pose. Main thread.
#pragma once

#include "game/Script/Game/Unit/FSM/UnitStateBase.h"

namespace Game::FSM {

class BeAttackState : public UnitStateBase {
public:
    using UnitStateBase::UnitStateBase;

    void OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) override;
};

}  // namespace Game::FSM
