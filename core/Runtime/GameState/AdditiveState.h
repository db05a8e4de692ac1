// Qor::GameState::AdditiveState: the base of the app's overlay states, named after their concrete
// type; each overlay supplies its own Enter and Exit routines. Main thread.
#pragma once

#include <string>
#include <typeinfo>

#include "core/Runtime/GameState/IGAState.h"
#include "host/base/TypeName.h"

namespace Qor::GameState {

class AdditiveState : public IGAState {
public:
    std::string Name() const override { return Host::ShortTypeNameOf(typeid(*this)); }
};

}  // namespace Qor::GameState
