// Game::FSM::AthenaDefendState: the statue holding out during a defend task: its shield and
// attack ring show; its shooting runs in its own physics step. Leaving it hides the shield; the
// ring stays until the statue's None hides it. Main thread.
#pragma once

#include "game/Script/Game/Unit/FSM/UnitStateBase.h"
#include "host/object/GameObject.h"

class AthenaBehaviour;

namespace Game::FSM {

class AthenaDefendState : public UnitStateBase {
public:
    explicit AthenaDefendState(::Behaviour* owner);

    void OnEnter(MiniGame::Common::StateBase* previous, const MiniGame::Common::StateArgs* args) override;
    void OnExit() override;
    bool IsShieldActive() const { return _isShieldActive; }

private:
    Host::Ref<AthenaBehaviour> _athenaBehaviour;  // none when the owner is no statue
    Host::Ref<Host::GameObject> _shieldEffect;    // nothing sets it
    bool _isShieldActive = false;
};

}  // namespace Game::FSM
