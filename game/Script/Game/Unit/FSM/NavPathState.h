// Game::FSM::NavPathState: a rescued villager walking to its prayer point; it starts praying once
// it is nearer than 0.2 m. Without an agent or a prayer point it walks in place for good. Main
// thread.
#pragma once

#include "game/Script/Game/Unit/FSM/UnitStateBase.h"

namespace Game::FSM {

class NavPathState : public UnitStateBase {
public:
    using UnitStateBase::UnitStateBase;

    // Straight-line distance below which the villager has arrived, metres.
    static constexpr float ArriveDistance = 0.2f;

    void OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;
};

}  // namespace Game::FSM
