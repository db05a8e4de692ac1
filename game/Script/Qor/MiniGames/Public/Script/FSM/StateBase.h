// MiniGame::Common::StateBase: the base of every state, run either by a StateMachine (its owner)
// or by a unit behaviour that keeps the state in one of its slots (no owner then). Main thread.
#pragma once

#include <string>
#include <vector>

#include "game/Script/Qor/MiniGames/Public/Script/Base/ObjectBase.h"
#include "host/base/Any.h"

namespace MiniGame::Common {

class StateMachine;

// The argument array a change passes along; null for none.
using StateArgs = std::vector<Host::Any>;

class StateBase : public ObjectBase {
public:
    // Status Destroyed, then the owner is cleared.
    void OnDestroy() override;
    // Seconds of frame time. Derived states call the base version first in these three.
    virtual void OnUpdate(float deltaTime);
    virtual void OnEnter(StateBase* previous, const StateArgs* args);
    virtual void OnExit();

    // Stores the machine as the owner.
    void Execute(StateMachine* machine);
    // The arguments are ignored: status Awoke.
    void Awake(const StateArgs* args);
    using ObjectBase::Awake;
    StateMachine* GetOwner() const;
    // The class name without its namespace.
    std::string GetStateName() const;

    // Trace lines, written only while the framework logger is enabled.
    void LogOnEnter(const StateBase* previous, const std::string& prefix = {}) const;
    void LogOnExit(const StateBase* next, const std::string& prefix = {}) const;

protected:
    StateMachine* owner = nullptr;  // borrowed: the machine owns its states
};

}  // namespace MiniGame::Common
