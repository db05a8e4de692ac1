// Game::FSM::DeadState: Calls the death handler of the owner's class, the first match of enemy, villager, resource,
// statue, hero. Main thread.
#pragma once

#include "game/Script/Game/Unit/FSM/UnitStateBase.h"

namespace Game::FSM {

class DeadState : public UnitStateBase {
public:
    using UnitStateBase::UnitStateBase;

    void OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) override;
};

}  // namespace Game::FSM
