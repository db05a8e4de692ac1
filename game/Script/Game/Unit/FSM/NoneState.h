// Game::FSM::NoneState: An enemy's animator freezes (nothing here restores it); the hero's "Collect" and "Attack" are
// cleared; the statue's attack ring is hidden. Main thread.
#pragma once

#include "game/Script/Game/Unit/FSM/UnitStateBase.h"

namespace Game::FSM {

class NoneState : public UnitStateBase {
public:
    using UnitStateBase::UnitStateBase;

    void OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) override;
};

}  // namespace Game::FSM
