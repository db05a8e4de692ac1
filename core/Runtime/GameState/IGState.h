// Qor::GameState::IGState: one coarse phase of the app (title, loading, play) as the game-state
// manager runs it: prepared and entered across frames, updated every frame while current, then
// exited, reset or aborted. Main thread.
#pragma once

#include "host/routine/Task.h"

namespace Qor::GameState {

class IGState {
public:
    virtual ~IGState() = default;

    virtual Host::Task<> Prepare() = 0;
    virtual bool Prepared() const = 0;
    // Whether the state reports a loading progress.
    virtual bool NeedLoading() const = 0;
    virtual Host::Task<> Enter() = 0;
    virtual void Update() = 0;
    // After every frame's updates.
    virtual void LateUpdate() = 0;
    virtual void Exit() = 0;
    virtual void ResetGS() = 0;
    virtual void Abort() = 0;
};

}  // namespace Qor::GameState
