// Game::FSM::RunState: "MoveSpeed" goes to 1 for the hero, the enemies and the villagers; the hero keeps "Collect"
// during a swing and puts the hammer away on exit; a villager stops cowering. Main thread.
#pragma once

#include "game/Script/Game/Unit/FSM/UnitStateBase.h"

namespace Game::FSM {

class RunState : public UnitStateBase {
public:
    using UnitStateBase::UnitStateBase;

    void OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) override;
    void OnExit() override;
};

}  // namespace Game::FSM
