// Qor::IState<T>: one state of an owner state machine (StateMachine<T>). States hold no owner of
// their own: every call receives it, so one state object can serve many machines. Main thread.
#pragma once

namespace Qor {

template <typename T>
class IState {
public:
    virtual ~IState() = default;

    // For whoever makes and discards the state; the machine never calls them.
    virtual void Init() = 0;
    virtual void DeInit() = 0;

    virtual void Enter(T owner) = 0;
    // Once per machine update while the state is current (or global).
    virtual void Execute(T owner) = 0;
    virtual void Exit(T owner) = 0;
};

}  // namespace Qor
