// Game::FSM::UnitStateBase: what every unit state shares: the owning behaviour, held as a handle
// (a state of a destroyed unit finds no owner and does nothing), the owner's class test and its
// animator. The unit states have no per-frame work and keep the base's OnUpdate. Main thread.
#pragma once

#include "game/Script/Game/Unit/Behaviour/Behaviour.h"
#include "game/Script/Qor/MiniGames/Public/Script/FSM/StateBase.h"
#include "host/anim/Animator.h"

namespace Game::FSM {

class UnitStateBase : public MiniGame::Common::StateBase {
public:
    explicit UnitStateBase(::Behaviour* owner) : owner_(owner) {}

    ::Behaviour* Owner() const { return owner_.Get(); }

protected:
    // The owner as a T (a derived class counts), or null.
    template <typename T>
    T* OwnerAs() const {
        return dynamic_cast<T*>(owner_.Get());
    }
    // The owner's unit's animator, or null.
    Host::Animator* OwnerAnimator() const;

private:
    Host::Ref<::Behaviour> owner_;
};

}  // namespace Game::FSM
