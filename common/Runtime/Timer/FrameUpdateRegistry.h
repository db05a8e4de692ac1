// Qor::FrameUpdateRegistry: the running host's per-frame, after-frame, per-second (spread over the
// second) and 6-second label callbacks for plain objects, keyed by a listener; gone when it quits.
// The host loop drives it (see FrameworkHooks). Main thread; no lock.
#pragma once

#include "common/Runtime/Timer/DeltaTimeUpdateController.h"
#include "common/Runtime/Timer/IntervalUpdateController.h"
#include "common/Runtime/Timer/LabelUpdateController.h"
#include "common/Runtime/Timer/LoopListener.h"

namespace Qor {

class FrameworkHooks;

class FrameUpdateRegistry {
public:
    static constexpr float IntervalLabelUpdate = 6.0f;
    static constexpr int NumLabel = 2;

    // With no host running (or while it shuts down) the calls below do nothing.

    // Registering a listener that is already live is refused silently; the first callback stays.
    static void RegisterUpdate(const LoopListener& listener, DeltaTimeAction handler);
    static void UnregisterUpdate(const LoopListener& listener);
    static void RegisterLateUpdate(const LoopListener& listener, DeltaTimeAction handler);
    static void UnregisterLateUpdate(const LoopListener& listener);
    static void RegisterPerSecondUpdate(const LoopListener& listener, IntervalAction handler);
    static void UnregisterPerSecondUpdate(const LoopListener& listener);
    static void RegisterLabelUpdate(const LoopListener& listener, LabelAction handler);
    static void UnregisterLabelUpdate(const LoopListener& listener);

    // Once per frame with the frame's delta time in seconds: the update list, the per-second list,
    // then the label clock.
    static void Update(float deltaTime);
    // Once per frame after the frame's updates.
    static void LateUpdate(float deltaTime);
    // Advances the label clock and runs the label list.
    static void UpdateLabel(float deltaTime);

    // Drops every callback of the running host and restarts its label clock (the host's end does
    // this by itself).
    static void Reset();

    // The running host's lists, for inspection; null when no host runs.
    static DeltaTimeUpdateController* UpdateController();
    static DeltaTimeUpdateController* LateUpdateController();
    static IntervalUpdateController* PerSecondUpdateController();
    static LabelUpdateController* LabelController();

private:
    friend class FrameworkHooks;
    // Makes the running host's (empty) lists now: FrameworkHooks orders the framework's teardown
    // by the order its states were made.
    static void MakeState();
};

}  // namespace Qor
