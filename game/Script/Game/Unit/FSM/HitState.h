// Game::FSM::HitState: A resource's hit reaction; the hero's hurt voice and a light vibration. Enemies, villagers and
// the statue get nothing here. Main thread.
#pragma once

#include "game/Script/Game/Unit/FSM/UnitStateBase.h"

namespace Game::FSM {

class HitState : public UnitStateBase {
public:
    using UnitStateBase::UnitStateBase;

    void OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) override;
};

}  // namespace Game::FSM
