// Host::PlayerLoop: the hooks the host runs at fixed places of every frame, for the host's own
// pieces (routines, animation, physics) and the framework's registries. Main thread.
#pragma once

#include <cstdint>
#include <functional>

#include "host/base/CallbackList.h"
#include "host/base/EnumNames.h"

namespace Host {

// Where a hook runs. A frame is: FrameStart; for each physics step owed, the components'
// FixedUpdate then FixedStep hooks; the components' Update then Update hooks (routines, framework
// registries, tweens, animation, in that order of `order`); the components' LateUpdate then
// LateUpdate hooks; EndOfFrame hooks; deferred destroys; FrameEnd hooks.
enum class LoopPhase { FrameStart, FixedStep, Update, LateUpdate, EndOfFrame, FrameEnd };
HOST_ENUM_NAMES(LoopPhase, FrameStart, FixedStep, Update, LateUpdate, EndOfFrame, FrameEnd);

// Suggested orders, so that the pieces run as the system expects within one phase.
namespace HookOrder {
inline constexpr int Input = -100;        // FrameStart
inline constexpr int Physics = 0;         // FixedStep: simulation and trigger callbacks
inline constexpr int FixedQueues = 100;   // FixedStep: main-thread queues drained per physics step
inline constexpr int Routines = 0;        // Update and EndOfFrame: routine resumption
inline constexpr int Registries = 100;    // Update: framework per-frame registries and timers
inline constexpr int Tweens = 200;        // Update
inline constexpr int Animation = 300;     // Update: animation evaluation and events
}  // namespace HookOrder

class PlayerLoop {
public:
    using HookId = std::uint64_t;

    // Lower `order` runs first; equal orders run in the order they were added.
    HookId AddHook(LoopPhase phase, int order, std::function<void()> fn);
    bool RemoveHook(HookId id);
    // Runs the hooks of one phase; a hook's exception is logged and the others still run.
    void RunHooks(LoopPhase phase);
    void Clear();

private:
    struct Place {
        LoopPhase phase = LoopPhase::FrameStart;
        int order = 0;
    };
    // In `order`; a hook removed or added while its phase runs waits for the next run.
    CallbackList<std::function<void()>, Place> hooks_;
};

}  // namespace Host
