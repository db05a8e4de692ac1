// Game::FSM::IdleState: The hero's hammer is put away (collider off, idle hammer shown) and "MoveSpeed" goes to 0; an
// enemy's "MoveSpeed" goes to 0. Main thread.
#pragma once

#include "game/Script/Game/Unit/FSM/UnitStateBase.h"

namespace Game::FSM {

class IdleState : public UnitStateBase {
public:
    using UnitStateBase::UnitStateBase;

    void OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) override;
};

}  // namespace Game::FSM
