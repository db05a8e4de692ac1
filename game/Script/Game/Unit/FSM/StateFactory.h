// Game::FSM::StateFactory: makes the state object for a unit state value, a new one on every call,
// owned by the slot it is put in; tells which states carry nothing from one entry to the next.
// Main thread.
#pragma once

#include <memory>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Qor/MiniGames/Public/Script/FSM/StateBase.h"

class Behaviour;

namespace Game::FSM {

class StateFactory {
public:
    // A new state owned by `owner`, or null for a value without a state class.
    static std::shared_ptr<MiniGame::Common::StateBase> CreateState(Brask::GameEnum::UnitState state,
                                                                    ::Behaviour* owner);
    // True when the value's state object keeps no data of its own between entries (all but the
    // harvest, refusal and defend states), so one object may serve every entry of a slot.
    static bool IsStateless(Brask::GameEnum::UnitState state);
};

}  // namespace Game::FSM
