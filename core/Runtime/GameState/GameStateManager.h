// Qor::GameState::GameStateManager: runs the app's game states, one current at a time, with a
// stack of overlay states on top. Changes are requested, never made on the spot: one loop on the
// player loop takes the requested states in order (exits the old one, prepares and enters the new
// one), then the requested overlay exits and at most one overlay entry per pass. The frame update
// registry forwards every frame's Update and LateUpdate to the current state. Per running host,
// made on the first request. Main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Runtime/GameState/GSBase.h"
#include "core/Runtime/GameState/IGAState.h"
#include "host/base/Event.h"
#include "host/routine/Task.h"

namespace Qor::GameState {

class GameStateManager {
public:
    using StatePtr = std::shared_ptr<GSBase>;
    using AdditivePtr = std::shared_ptr<IGAState>;

    // With no host running the requests do nothing, the queries answer none or false and the
    // events are inert.

    // --- Requests ---
    // Queues the state and starts the loop when it is idle; the loop runs until its first wait, so
    // the change may already have begun when this returns. A null state is logged by the loop.
    static void AddState(StatePtr state);
    static void AddState(const std::vector<StatePtr>& states);
    static void AddStates(const std::vector<StatePtr>& states);
    // Drops the requested states that have not started.
    static void ClearStates();
    static void PushAdditiveState(AdditivePtr gaState);
    // The exit of the overlay that is on top when the loop gets to it (none: used up without effect).
    static void PopAdditiveState();
    // The current state requested again: exited, reset, prepared and entered.
    static void ReenterCurrentStage();
    static void AbortCurrentStage();

    // The loop's overlay steps. An overlay of exactly the top's type is refused with an error line.
    static Host::Task<> EnterAdditiveState(AdditivePtr state);
    static Host::Task<> ExitAdditiveState();

    // The current state's, when there is one.
    static void Update();
    static void LateUpdate();

    // --- Queries ---
    static StatePtr CurrentState();
    // The top overlay, or none.
    static AdditivePtr CurrentAdditiveState();
    static bool IsCurrentState(std::string_view name);
    static bool IsCurrentAdditiveState(std::string_view name);
    template <typename T>
    static bool IsCurrentState() {
        return dynamic_cast<T*>(CurrentState().get()) != nullptr;
    }
    template <typename T>
    static bool IsCurrentAdditiveState() {
        return dynamic_cast<T*>(CurrentAdditiveState().get()) != nullptr;
    }

    // "LogStateInfo: " + msg while the tagged log is enabled.
    static void LogStateInfo(std::string_view msg);

    // --- Events ---
    // After a game state has entered.
    static Host::Event<GSBase*>& OnEnterGameState();
    // After an overlay has entered, and after one has exited.
    static Host::Event<IGAState*>& OnEnterAdditiveState();
    static Host::Event<IGAState*>& OnExitAdditiveState();
};

}  // namespace Qor::GameState
