// Qor::GameState::IGAState: an overlay state the game-state manager stacks on top of the current
// game state; entering and exiting it are routines that run across frames. Main thread.
#pragma once

#include <string>

#include "host/routine/Routine.h"

namespace Qor::GameState {

class IGAState {
public:
    virtual ~IGAState() = default;

    virtual std::string Name() const = 0;
    virtual Host::Routine Enter() = 0;
    virtual Host::Routine Exit() = 0;
};

}  // namespace Qor::GameState
