// Qor::StateMachine<T>: a small state machine for one owner: the current state, the one before the
// last change and an optional global state executed beside the current one on every update. The
// states are borrowed: whoever makes them keeps them alive while a machine refers to them. T is
// the owner as the states receive it (typically a pointer). One thread.
#pragma once

#include <utility>

#include "core/Runtime/GameState/IState.h"

namespace Qor {

template <typename T>
class StateMachine {
public:
    explicit StateMachine(T owner) : m_Owner(std::move(owner)) {}

    const T& Owner() const { return m_Owner; }

    // Setting these directly runs no Enter or Exit.
    IState<T>* CurrentState() const { return m_CurrentState; }
    void SetCurrentState(IState<T>* state) { m_CurrentState = state; }
    IState<T>* PreviousState() const { return m_PreviousState; }
    void SetPreviousState(IState<T>* state) { m_PreviousState = state; }
    IState<T>* GlobalState() const { return m_GlobalState; }
    void SetGlobalState(IState<T>* state) { m_GlobalState = state; }

    // The global state's Execute, then the current state's.
    void Update() {
        if (m_GlobalState) m_GlobalState->Execute(m_Owner);
        if (m_CurrentState) m_CurrentState->Execute(m_Owner);
    }

    // The current state is left for newState (none leaves only the global state running); a
    // change to the very state that is current does nothing at all.
    void ChangeState(IState<T>* newState) {
        if (IsInState(newState)) return;
        m_PreviousState = m_CurrentState;
        if (m_CurrentState) m_CurrentState->Exit(m_Owner);
        m_CurrentState = newState;
        if (newState) newState->Enter(m_Owner);
    }

    // Twice in a row comes back to where it started.
    void RevertToPreviousState() { ChangeState(m_PreviousState); }

    // By identity, not by type.
    bool IsInState(const IState<T>* state) const { return m_CurrentState == state; }

private:
    T m_Owner;
    IState<T>* m_CurrentState = nullptr;
    IState<T>* m_PreviousState = nullptr;
    IState<T>* m_GlobalState = nullptr;
};

}  // namespace Qor
