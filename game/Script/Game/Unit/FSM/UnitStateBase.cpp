/*
 * Reaches the animator through owner and unit; a destroyed owner, missing unit or unset animator
 * gives null.
 */
#include "game/Script/Game/Unit/FSM/UnitStateBase.h"

#include "game/Script/Game/Unit/Unit.h"

namespace Game::FSM {

Host::Animator* UnitStateBase::OwnerAnimator() const {
    ::Behaviour* owner = owner_.Get();
    ::Unit* unit = owner ? owner->Unit() : nullptr;
    return unit ? unit->animator.Get() : nullptr;
}

}  // namespace Game::FSM
